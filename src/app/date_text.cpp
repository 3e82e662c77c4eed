/*
 * Takes the date from the page list's own function, so both agree, and returns the joined text as
 * UTF-8.
 */
#include "app/date_text.h"

#include <QLocale>
#include <QTime>

#include "app/page_list_form.h"

namespace brindle {

std::string Report_Date_Time_Text(const QDateTime& when) {
    QString text = Short_Date_Text(when.date());
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + QLocale().toString(when.time(), QLocale::LongFormat);
    return text.toStdString();
}

}  // namespace brindle
