/*
 * Forwards the UtilGlob transaction calls to the connection manager, resolving the target once per
 * call. A null manager or an empty name falls back to the company connection in the module state.
 * With no manager at all, ErroreDb is raised before any transaction call.
 */
#include "platform/transazioni.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "runtime/stato.h"

namespace {

struct Destinazione {
    GestConn* gc;
    QString nome;
};

Destinazione destinazione(GestConn* gestConn, const QString& nomeConn)
{
    // Each default is chosen on its own, so a given manager with an empty name uses gsNomeConn on
    // that manager.
    Destinazione d{gestConn ? gestConn : mainPakrel::ggConnessione,
                   nomeConn.isEmpty() ? mainPakrel::gsNomeConn : nomeConn};
    if (!d.gc)
        throw ErroreDb(ErroriDb::OggettoNonValido, QString(), QStringLiteral("Connessione al database non aperta"));
    return d;
}

} // namespace

namespace UtilGlob {

void TransInizia(int, bool, GestConn* gestConn, const QString& nomeConn)
{
    const Destinazione d = destinazione(gestConn, nomeConn);
    d.gc->IniziaTrans(d.nome);
}

void TransConferma(int, bool, GestConn* gestConn, const QString& nomeConn)
{
    const Destinazione d = destinazione(gestConn, nomeConn);
    d.gc->ConfermaTrans(d.nome);
}

void TransAnnulla(int, bool, GestConn* gestConn, const QString& nomeConn)
{
    const Destinazione d = destinazione(gestConn, nomeConn);
    d.gc->AnnullaTrans(d.nome);
}

} // namespace UtilGlob
