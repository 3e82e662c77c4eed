/*
 * Converts a program, its arguments and its folder to Qt strings and starts it without waiting for
 * its end.
 */
#include "app/qt_launcher.h"

#include <QProcess>
#include <QStringList>

#include "app/qt_text.h"

namespace brindle {

bool TQt_Launcher::Start(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& working_folder) {
    if (program.empty()) return false;
    QStringList argument_list;
    // One list entry per argument, so spaces inside a path do not split it.
    for (const std::string& argument : arguments) argument_list.push_back(Path_To_QString(argument));
    return QProcess::startDetached(Path_To_QString(program), argument_list, Path_To_QString(working_folder));
}

}  // namespace brindle
