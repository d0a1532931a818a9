#include "platform/utilglob.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace UtilGlob {

QString TestoControllo(const QWidget* controllo)
{
    if (!controllo)
        return QString();
    if (const auto* e = qobject_cast<const QLineEdit*>(controllo))
        return e->text();
    if (const auto* l = qobject_cast<const QLabel*>(controllo))
        return l->text();
    if (const auto* c = qobject_cast<const QComboBox*>(controllo))
        return c->currentText();
    if (const auto* s = qobject_cast<const QAbstractSpinBox*>(controllo))
        return s->text();
    if (const auto* p = qobject_cast<const QPlainTextEdit*>(controllo))
        return p->toPlainText();
    if (const auto* t = qobject_cast<const QTextEdit*>(controllo))
        return t->toPlainText();
    if (const auto* b = qobject_cast<const QAbstractButton*>(controllo))
        return b->text();
    return QString();
}

} // namespace UtilGlob
