// Test support: a paint device that draws nothing and records every piece of
// text painted on it, with the style of the font it was painted in.
#pragma once

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPointF>
#include <QString>
#include <memory>
#include <vector>

namespace brindle::test {

/// One piece of text as painted.
struct TPainted_Text {
    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Strike_Out = false;
    QPointF At;
};

class TRecording_Engine final : public QPaintEngine {
public:
    TRecording_Engine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    // The defaults of these two call each other; lines (strike-out) end here.
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        const QFont font = item.font();
        Texts.push_back({item.text(), font.bold(), font.italic(), font.strikeOut(), at});
    }
    Type type() const override { return QPaintEngine::User; }

    std::vector<TPainted_Text> Texts;
};

/// A page of 600 by 800 pixels at 96 dots per inch.
class TRecording_Device final : public QPaintDevice {
public:
    TRecording_Device() : Engine(std::make_unique<TRecording_Engine>()) {}
    ~TRecording_Device() override = default;
    QPaintEngine* paintEngine() const override { return Engine.get(); }
    const std::vector<TPainted_Text>& Texts() const { return Engine->Texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
            case PdmWidth: return 600;
            case PdmHeight: return 800;
            case PdmWidthMM: return 159;
            case PdmHeightMM: return 212;
            case PdmNumColors: return 1 << 24;
            case PdmDepth: return 24;
            case PdmDpiX:
            case PdmDpiY:
            case PdmPhysicalDpiX:
            case PdmPhysicalDpiY: return 96;
            case PdmDevicePixelRatio: return 1;
            case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
            default: return 0;
        }
    }

private:
    std::unique_ptr<TRecording_Engine> Engine;
};

}  // namespace brindle::test
