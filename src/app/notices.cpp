/*
 * Shows the engine's notices, exceptions, failed program starts and options file troubles as
 * warning boxes, all by way of Show_Notice.
 */
#include "app/notices.h"

#include "inspection/error_log.h"
#include "messages/message_boxes.h"
#include "options/options.h"

namespace brindle {

void Show_Notice(const TNotice& notice) { Show_Warning(notice.Caption, notice.Text); }

void Show_Notices(const std::vector<TNotice>& notices) {
    for (const TNotice& notice : notices) Show_Notice(notice);
}

void Report_Exception(const std::exception& error, int area, int place, std::string_view context) {
    Show_Notice(Exception_Notice(error, area, place, context));
}

void Open_Page_And_Tell(TLaunch_Kind kind, const std::string& document) {
    // The launch environment is built from the options on each call.
    Show_Notices(Open_Page_In(Desktop_Launch_Environment(Options()), kind, document));
}

void Open_In_First_Browser_And_Tell(const std::string& document) {
    Show_Notices(Open_In_First_Browser(Desktop_Launch_Environment(Options()), document));
}

void Load_Options_And_Tell(TOptions& options) {
    // No box appears when loading returns no notice.
    if (const std::optional<TNotice> notice = options.Load_Options()) Show_Notice(*notice);
}

}  // namespace brindle
