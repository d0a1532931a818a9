/*
 * Draws document numbers per year from the largest stored value and retries inserts that clash
 * with another writer. Every query goes through one resolved Connessione, built once per public
 * call, so the draw, the presence check and each redraw use the same connection. Table and column
 * names are spliced into the SQL only after nome() accepts them, while the year and the number
 * travel as bound parameters.
 */
#include "runtime/numerazione.h"

#include "platform/erroredb.h"
#include "platform/gestconn.h"
#include "runtime/stato.h"

#include <QRegularExpression>
#include <algorithm>

namespace ComLock {

namespace {

// Table and column names become part of the statement: only plain names.
QString nome(const QString& identificatore)
{
    static const QRegularExpression valido(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    // A name such as "doc-testa" or "1anno" fails the pattern and raises SintassiErrata before any
    // statement is built.
    if (!valido.match(identificatore).hasMatch())
        throw ErroreDb(ErroriDb::SintassiErrata,
                       QStringLiteral("Nome di tabella o campo non valido: \"%1\"").arg(identificatore));
    return identificatore;
}

struct Connessione {
    GestConn* gestConn;
    QString nome;
};

Connessione connessione(GestConn* gestConn, const QString& nomeConn)
{
    Connessione c{gestConn ? gestConn : mainPakrel::ggConnessione, nomeConn};
    // Without an explicit GestConn, nomeConn is ignored: both the object and the name come from
    // the module state, so they always belong together.
    if (!gestConn)
        c.nome = mainPakrel::gsNomeConn;
    if (!c.gestConn)
        throw ErroreDb(ErroriDb::OggettoNonValido, QStringLiteral("Database dell'azienda non aperto"));
    return c;
}

bool numeroPresente(const Connessione& c, int piAnno, const QString& psTabella, const QString& psCampo, long numero)
{
    const QVariant n = c.gestConn->LeggiValore(c.nome,
                                               QStringLiteral("Select Count(*) from ") + nome(psTabella) +
                                                   QStringLiteral(" Where Anno = ? And ") + nome(psCampo) +
                                                   QStringLiteral(" = ?"),
                                               {piAnno, qlonglong(numero)});
    // A count above zero means the refused number really is stored for that year.
    return n.toLongLong() > 0;
}

} // namespace

long ProssimoNumero(int piAnno, const QString& psTabella, const QString& psCampo, GestConn* gestConn,
                    const QString& nomeConn)
{
    const Connessione c = connessione(gestConn, nomeConn);
    // The highest number of the year (the rows of other years do not count).
    const QVariant massimo = c.gestConn->LeggiValore(c.nome,
                                                     QStringLiteral("Select Max(") + nome(psCampo) +
                                                         QStringLiteral(") from ") + nome(psTabella) +
                                                         QStringLiteral(" Where Anno = ?"),
                                                     {piAnno});
    // Max over no rows is NULL, so an empty year starts at 1; a stored maximum of 41 gives 42.
    if (massimo.isNull() || !massimo.isValid())
        return 1;
    return static_cast<long>(massimo.toLongLong()) + 1;
}

long ProssimoNumero(int piAnno, const QString& psTabella, const QString& psCampo)
{
    return ProssimoNumero(piAnno, psTabella, psCampo, nullptr, QString());
}

bool NumeroGiaUsato(long plNumErrore)
{
    return plNumErrore == ErroriDb::ChiaveDuplicata;
}

long NumeroDopoRifiuto(int piAnno, const QString& psTabella, const QString& psCampo, long plTentato,
                       GestConn* gestConn, const QString& nomeConn)
{
    // Never repeats an attempt: a tried 42 with a fresh read still at 42 gives 43, while a fresh
    // read of 45 gives 45.
    return std::max(plTentato + 1, ProssimoNumero(piAnno, psTabella, psCampo, gestConn, nomeConn));
}

std::optional<long> ScriviConNuovoNumero(int piAnno, const QString& psTabella, const QString& psCampo,
                                         const std::function<void(long)>& scrivi, int piMaxTentativi,
                                         GestConn* gestConn, const QString& nomeConn)
{
    const Connessione c = connessione(gestConn, nomeConn);
    long numero = ProssimoNumero(piAnno, psTabella, psCampo, c.gestConn, c.nome);
    for (int tentativo = 1;; ++tentativo) {
        try {
            // A refusal must arrive as ErroreDb; any other exception type passes through the catch
            // untouched.
            scrivi(numero);
            return numero;
        } catch (const ErroreDb& e) {
            if (!NumeroGiaUsato(e.numero()))
                throw;
            // A duplicate key on another unique index of the table is no
            // taken number: trying further numbers would not help.
            if (!numeroPresente(c, piAnno, psTabella, psCampo, numero))
                throw;
            // With piMaxTentativi 3 the loop writes at most three times; a limit of 0 or 1 gives
            // up after the first refusal.
            if (tentativo >= piMaxTentativi)
                return std::nullopt;
            numero = NumeroDopoRifiuto(piAnno, psTabella, psCampo, numero, c.gestConn, c.nome);
        }
    }
}

} // namespace ComLock
