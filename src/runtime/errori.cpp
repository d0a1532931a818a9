/*
 * Turns an exception into the number and description that error reports show. Da rethrows the
 * stored exception and matches it by type, and Corrente applies Da to the exception currently
 * being handled.
 */
#include "runtime/errori.h"

#include "platform/erroredb.h"
#include "platform/menuclient.h"

#include <new>

namespace Errori {

Info Da(std::exception_ptr errore)
{
    // Outside a catch block there is no current exception, and the result is number 0 with an
    // empty description.
    if (!errore)
        return Info{};
    try {
        std::rethrow_exception(errore);
    } catch (const ErroreDb& e) {
        return Info{e.numero(), e.descrizione()};
    } catch (const ErroreMenu& e) {
        return Info{e.numero(), e.testo()};
    } catch (const std::bad_alloc&) {
        // bad_alloc is matched before std::exception, which it derives from, so it gets
        // MemoriaEsaurita and not 0.
        return Info{MemoriaEsaurita, QStringLiteral("Memoria esaurita")};
    } catch (const std::exception& e) {
        return Info{0, QString::fromLocal8Bit(e.what())};
    } catch (...) {
        return Info{0, QStringLiteral("Errore sconosciuto")};
    }
}

Info Corrente()
{
    return Da(std::current_exception());
}

} // namespace Errori
