// The application's way of starting programs: QProcess::startDetached with an
// argument vector and a working folder. Install it at start-up with
// Set_Process_Launcher (reports/launch.h) so that pages open in browsers and
// editors through Qt's process handling.
#pragma once

#include "reports/launch.h"

namespace brindle {

/// Starts programs detached through QProcess.
class TQt_Launcher final : public TProcess_Launcher {
public:
    bool Start(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& working_folder) override;
};

}  // namespace brindle
