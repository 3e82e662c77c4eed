/*
 * Tests what the page walk and links pass gathered, one independent condition per hint.
 */
#include "inspection/document_checks.h"

namespace brindle {

void Document_Hints(THTML_Error_Log& log, const TElement_Presence& present, const TLink_Summary& links) {
    using enum TInspection_Kind;
    if (links.Uses_File_URL) log.Log_Kind(Absolute_File_URL);
    if (!links.Has_Outbound_Link) log.Log_Kind(No_Outbound_Links);
    if (!present[Tag_Title]) log.Log_Kind(No_Title);
    if ((present[Tag_Frameset] || present[Tag_Frame]) && !present[Tag_Noframes]) log.Log_Kind(No_Noframes);
    if ((present[Tag_B] || present[Tag_I]) && !present[Tag_Strong] && !present[Tag_Em])
        log.Log_Kind(Physical_Elements);
}

}  // namespace brindle
