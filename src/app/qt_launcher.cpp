#include "app/qt_launcher.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace brindle {

namespace {
QString Local_Text(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }
}  // namespace

bool TQt_Launcher::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_folder) {
    if (program.empty()) return false;
    QStringList argument_list;
    for (const std::string& argument : arguments) argument_list.push_back(Local_Text(argument));
    return QProcess::startDetached(Local_Text(program), argument_list, Local_Text(working_folder));
}

}  // namespace brindle
