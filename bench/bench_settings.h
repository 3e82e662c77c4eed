// The inspection settings the page benchmarks run with: every check on, as a
// site checked with all options would be, so that the figures show the
// inspection at its most expensive.
#pragma once

#include "html/standards.h"
#include "inspection/inspection_settings.h"

namespace brindle::bench {

inline TInspection_Settings Every_Check_Settings() {
    TInspection_Settings settings;
    settings.Inspect = true;
    settings.Broken_Links = true;
    settings.Log_Settings.Level_Switches = {true, true, true, true, false, false, false, false};
    settings.Log_Settings.Message_Limit = 100;
    settings.Browser_Compatibility = true;
    settings.Browser_Versions = {3, 3};  // Navigator 2.0, Explorer 2.0
    settings.Load_Times = true;
    settings.Time_Limit = 1;
    settings.Bits_Per_Second = 28800;
    settings.Standards = true;
    for (TStandard standard : {TStandard::Html_0, TStandard::Html_1, TStandard::Html_2, TStandard::Html_3_2})
        settings.Permitted = settings.Permitted | Standard_Elements(standard);
    return settings;
}

}  // namespace brindle::bench
