/*
 * Keeps the program's collection of loaded windows. Registra adds a window once and hooks the
 * Sorvegliante filter and the window's destroyed signal to it. Registratore, installed
 * application-wide by AttivaRegistrazioneAutomatica, registers top-level windows when they are
 * shown. The collection holds QPointer entries, so the lookups skip windows already deleted, and
 * an accepted close or a destruction takes a window out. The member helpers read, write and call
 * window members by name through Qt's meta-object system.
 */
#include "runtime/forms.h"

#include "runtime/stato.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QCloseEvent>
#include <QColorDialog>
#include <QErrorMessage>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QProgressDialog>
#include <QWidget>

namespace {

// Watches the registered windows: takes a window out of the collection when
// its close is accepted or when it is destroyed.
class Sorvegliante : public QObject {
public:
    // Entries become null when their window is deleted; their order is registration order, which
    // Elenco and Indice follow.
    QList<QPointer<QWidget>> finestre;

    static Sorvegliante& istanza()
    {
        // The instance is never deleted, so filters and destroyed connections of windows that die
        // late in shutdown still reach it.
        static Sorvegliante* s = new Sorvegliante(); // lives as long as the process
        return *s;
    }

    void togli(const QObject* o)
    {
        // A null o removes only entries whose window is already gone.
        finestre.removeIf([o](const QPointer<QWidget>& p) { return p.isNull() || p.data() == o; });
    }

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Close && oggetto->isWidgetType()) {
            // The window's own handlers run here, so that the outcome is
            // known at once: an accepted close unloads the window now.
            QPointer<QObject> vivo(oggetto);
            // The window's own close handling runs now, inside the filter, and returning true
            // stops Qt from delivering the close a second time. The handler may delete the window,
            // which is why liveness is checked through vivo first.
            const bool gestito = static_cast<QObject*>(oggetto)->event(evento);
            Q_UNUSED(gestito);
            if (vivo && evento->isAccepted())
                togli(oggetto);
            return true;
        }
        return false;
    }
};

// Registers top-level windows when they are first shown.
class Registratore : public QObject {
protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show && oggetto->isWidgetType()) {
            auto* w = static_cast<QWidget*>(oggetto);
            // Only top-level windows are registered; a window shown again is ignored because
            // Registra skips duplicates.
            if (w->isWindow() && !escluso(w))
                Forms::Registra(w, false);
        }
        // The show event is never consumed.
        return false;
    }

private:
    static bool escluso(QWidget* w)
    {
        const Qt::WindowType tipo = w->windowType();
        // Popups, tool tips and other window types are never registered.
        if (tipo != Qt::Window && tipo != Qt::Dialog)
            return true;
        // Qt's standard dialogs stand for the platform's message and input
        // boxes, which are not windows of the program.
        return qobject_cast<QMessageBox*>(w) || qobject_cast<QInputDialog*>(w) || qobject_cast<QFileDialog*>(w) ||
               qobject_cast<QColorDialog*>(w) || qobject_cast<QFontDialog*>(w) ||
               qobject_cast<QProgressDialog*>(w) || qobject_cast<QErrorMessage*>(w) ||
               qobject_cast<QAbstractPrintDialog*>(w) || w->property("pakrelNonRegistrare").toBool();
    }
};

} // namespace

namespace Forms {

void Registra(QWidget* finestra, bool rilascia)
{
    if (!finestra)
        return;
    auto& s = Sorvegliante::istanza();
    // Dead entries are dropped first, so a new window created at a deleted window's address is not
    // taken for a duplicate.
    s.togli(nullptr); // drop windows already gone
    for (const auto& p : std::as_const(s.finestre))
        if (p.data() == finestra)
            return;
    s.finestre.append(finestra);
    // With rilascia the window is deleted when closed; the automatic registration passes false.
    if (rilascia)
        finestra->setAttribute(Qt::WA_DeleteOnClose, true);
    finestra->installEventFilter(&s);
    // This covers windows deleted without being closed; the lambda is bound to the Sorvegliante,
    // which is never deleted.
    QObject::connect(finestra, &QObject::destroyed, &s, [](QObject* o) { Sorvegliante::istanza().togli(o); });
}

bool Scarica(QWidget* finestra)
{
    // A window not in the collection counts as already unloaded.
    if (!finestra || !Caricata(finestra))
        return true;
    QPointer<QWidget> w(finestra);
    w->close();
    // close() passes through the Sorvegliante filter: the result is true when the window was
    // deleted or its close accepted, and false when its handler refused the close.
    return w.isNull() || !Caricata(w.data());
}

bool Caricata(const QWidget* finestra)
{
    if (!finestra)
        return false;
    for (const auto& p : std::as_const(Sorvegliante::istanza().finestre))
        if (p.data() == finestra)
            return true;
    return false;
}

QList<QWidget*> Elenco()
{
    QList<QWidget*> elenco;
    for (const auto& p : std::as_const(Sorvegliante::istanza().finestre))
        if (!p.isNull())
            elenco.append(p.data());
    return elenco;
}

int Conta()
{
    return static_cast<int>(Elenco().size());
}

QString Nome(const QWidget* finestra)
{
    return finestra ? finestra->objectName() : QString();
}

QWidget* Trova(const QString& nome)
{
    for (QWidget* w : Elenco())
        if (Nome(w).compare(nome, Qt::CaseInsensitive) == 0)
            return w;
    return nullptr;
}

int Indice(const QString& nome, const QString& parteCaption)
{
    const QList<QWidget*> elenco = Elenco();
    for (int i = 0; i < elenco.size(); ++i) {
        QWidget* w = elenco[i];
        if (Nome(w).compare(nome, Qt::CaseInsensitive) != 0)
            continue;
        // An empty parteCaption matches any title; otherwise the title must contain it, ignoring
        // case.
        if (!parteCaption.isEmpty() && !w->windowTitle().contains(parteCaption, Qt::CaseInsensitive))
            continue;
        return i;
    }
    return -1;
}

void AttivaRegistrazioneAutomatica()
{
    static Registratore* registratore = nullptr;
    // The filter is installed at most once and only when a QApplication exists.
    if (registratore || !qApp)
        return;
    registratore = new Registratore();
    // Parented to the application, so it is deleted with it.
    registratore->setParent(qApp);
    qApp->installEventFilter(registratore);
}

QVariant LeggiMembro(const QWidget* finestra, const char* nome)
{
    if (!finestra)
        return QVariant();
    return finestra->property(nome);
}

bool ScriviMembro(QWidget* finestra, const char* nome, const QVariant& valore)
{
    if (!finestra)
        return false;
    const int i = finestra->metaObject()->indexOfProperty(nome);
    // A declared property is written through its meta-property, and the result tells whether the
    // write succeeded.
    if (i >= 0)
        return finestra->metaObject()->property(i).write(finestra, valore);
    // Dynamic properties are only changed, never created, so a misspelt name gives false instead
    // of adding a new member.
    if (!finestra->property(nome).isValid())
        return false; // no such member
    finestra->setProperty(nome, valore);
    return true;
}

bool Invoca(QWidget* finestra, const char* metodo)
{
    if (!finestra)
        return false;
    const QByteArray firma = QByteArray(metodo) + "()";
    // Only methods taking no argument are looked up; a missing one gives false before invokeMethod
    // is tried.
    if (finestra->metaObject()->indexOfMethod(firma.constData()) < 0)
        return false;
    // DirectConnection runs the method at once in the calling thread, before Invoca returns.
    return QMetaObject::invokeMethod(finestra, metodo, Qt::DirectConnection);
}

bool Invoca(QWidget* finestra, const char* metodo, const QString& argomento)
{
    if (!finestra)
        return false;
    const QByteArray firma = QByteArray(metodo) + "(QString)";
    if (finestra->metaObject()->indexOfMethod(firma.constData()) < 0)
        return false;
    return QMetaObject::invokeMethod(finestra, metodo, Qt::DirectConnection, Q_ARG(QString, argomento));
}

bool Trattengono(const QList<QWidget*>& finestre)
{
    // True as soon as one listed window is not the main form, frmPrincipale, frmConn or a window
    // titled "Aiuto"; null entries are skipped, and an empty list gives false.
    for (const QWidget* w : finestre) {
        if (!w || w == publicquelbo::ggFormPrincipale)
            continue;
        if (Forms::Nome(w).compare(QLatin1String("frmPrincipale"), Qt::CaseInsensitive) == 0)
            continue;
        if (Forms::Nome(w).compare(QLatin1String("frmConn"), Qt::CaseInsensitive) == 0)
            continue;
        if (w->windowTitle().compare(QLatin1String("Aiuto"), Qt::CaseInsensitive) == 0)
            continue;
        return true;
    }
    return false;
}

} // namespace Forms
