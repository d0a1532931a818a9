#pragma once
// How a control of a window is named and numbered. A control array of the
// window's design (txt(20), lab(150), ComEsegui(0..2)) is a set of widgets
// with the same objectName and each its own index in the dynamic property
// "indice"; a control outside any array has no index. The help context
// number of a control or window (0 = none) is the dynamic property
// "HelpContextID". These helpers are the one place that knows the property
// names.

#include <QObject>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace Controlli {

inline constexpr const char* ProprietaIndice = "indice";
inline constexpr const char* ProprietaHelp = "HelpContextID";

inline QString Nome(const QObject* controllo)
{
    return controllo ? controllo->objectName() : QString();
}

inline std::optional<int> Indice(const QObject* controllo)
{
    if (!controllo)
        return std::nullopt;
    const QVariant v = controllo->property(ProprietaIndice);
    if (!v.isValid())
        return std::nullopt;
    return v.toInt();
}

// Names a control and, for a control array, gives it its index.
inline void Imposta(QWidget* controllo, const QString& nome, std::optional<int> indice = std::nullopt)
{
    if (!controllo)
        return;
    controllo->setObjectName(nome);
    if (indice)
        controllo->setProperty(ProprietaIndice, *indice);
}

// True when the control is element `indice` of the array `nome` (name
// compared without regard to case).
inline bool E(const QObject* controllo, const QString& nome, std::optional<int> indice = std::nullopt)
{
    if (!controllo || Nome(controllo).compare(nome, Qt::CaseInsensitive) != 0)
        return false;
    return !indice || Indice(controllo) == indice;
}

inline long ContestoHelp(const QObject* controllo)
{
    return controllo ? controllo->property(ProprietaHelp).toLongLong() : 0L;
}

inline void ImpostaContestoHelp(QObject* controllo, long contesto)
{
    if (controllo)
        controllo->setProperty(ProprietaHelp, static_cast<qlonglong>(contesto));
}

} // namespace Controlli
