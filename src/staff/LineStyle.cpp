#include "staff/LineStyle.h"

#include "store/PropertyString.h"

#include <QStringList>

namespace kantorel::staff {

QString withLineStyle(const QString& exp, int line, bool staff)
{
    // Edited field by field, so that fields this change does not concern keep
    // their text, even ones the property string's reader would normalise.
    QStringList fields = exp.split(u',');
    if (!exp.isEmpty() && exp.endsWith(u','))
        fields.removeLast();
    if (exp.isEmpty())
        fields.clear();
    while (fields.size() < PropertyString::kFieldCount)
        fields.append(QString());
    const int field = PropertyString::LineStyles;
    fields[field] = PropertyString::setListItem(fields[field], line, staff ? StaffStyle : NumberedStyle);
    return fields.join(u',') + u',';
}

} // namespace kantorel::staff
