#pragma once
// Module state shared by the whole program: set once at start-up (company
// parameters, connection, table names) and afterwards read by every part.
// Each VB-style module of the suite's design is a namespace; the variables
// keep their documented names so that callers read as the design does.
//
// Owners: the start-up and the company parameter loader write these; every
// other code only reads them (the barcode prefix cache and gbInChiusura are
// the documented exceptions).

#include <QDate>
#include <QString>
#include <array>

class GestConn;
class MenuClient;
class QWidget;
class scMenuComandiClie;
class AmbGlob;
class AziAiutoDecod;
class QSqlDatabase;

namespace mainPakrel {
inline constexpr int CodiceProgramma = 27; // the program's code in the suite
inline GestConn* ggConnessione = nullptr;  // connection manager of the company database
inline QString gsNomeConn;                 // name of the company connection ("" or "Err:..." = failed)
inline QString gsNomeDbAzie;               // company database name / file
inline QString gsTipoDoc = QStringLiteral("O");
inline QString gsDescDoc = QStringLiteral("L'Ordine");
inline QDate gdDataOggi;                   // the suite's working date
inline QString gsDescAzie;                 // company description for captions
inline QString gsParamPrg;                 // value of switch P up to its first blank
inline QString gsFormatoData = QStringLiteral("dd/mm/yyyy");
inline bool gbInChiusura = false;
// Start-up and menu link
inline QString gsTipoPrg = QStringLiteral("p");  // program kind for the look-up library and frameworks
inline QString gsIdMenu;                          // switch M, the menu identifier
inline scMenuComandiClie* ggMenuComandi = nullptr; // the menu link
inline MenuClient* ggMenuClient = nullptr;         // the menu client (every configuration read)
inline QString gsConnectDbAzie;                   // menu key ConnectDBAzie
inline AmbGlob* ggAmbGlob = nullptr;              // application-wide object, created on first use
inline QSqlDatabase* ggDb = nullptr;              // the company database object (for look-up and list objects)
// Order program settings (set once at start-up)
inline int gbRicCodBarre = 0;          // 1 = articles searched by barcode (F9 toggles)
inline QString gsGesTaglie;            // "S" = article levels managed (Mag.GesTaglie)
inline QString gsPartitaTrubal;        // personal Ordini/PartitaTrubal
inline QString gsDescPersTest1, gsDescPersTest2, gsDescPersTest3;
inline QString gsDescPersDet1, gsDescPersDet2, gsDescPersDet3, gsDescPersDet4;
inline QString gsScoZona;              // personal Ordini/ScoZona
inline bool gbArrUnitIntermedio = false; // personal Tutti/ArrUnitIntermedio = "S"
// Deny lists, set by the order window's load
inline bool gbDisabTermPrz = false;    // price entry disabled for the current login
inline bool gbDisabTermVisPrz = false; // price display disabled for the current login
} // namespace mainPakrel

namespace AziendaUtil {
// Currencies and exchange
inline QString gsMonetaDitta = QStringLiteral("Euro");
inline QString gsCodLira = QStringLiteral("L.");
inline QString gsCodEuro = QStringLiteral("Euro");
inline QString gsOperCambio = QStringLiteral("/");
inline QString gsCambioLiraEuro = QStringLiteral("1936,27");
inline int giNumDecLire = 2;
inline int giNumDecLirePrz = 2;
inline int giNumDecEuro = 2;
inline int giNumDecEuroPrz = 2;
inline int giNumDecMon = 2;
inline int giNumDecMonPrz = 2;
inline int giNumDecQtaArr = 2;
// Number formats (masks built by UtilGlob::CreaFormato)
inline QString gsFmtLireDec, gsFmtLire, gsFmtLireZero;
inline QString gsFmtLirePrzDec, gsFmtLirePrz, gsFmtLirePrzZero;
inline QString gsFmtEuroDec, gsFmtEuro, gsFmtEuroZero;
inline QString gsFmtEuroPrzDec, gsFmtEuroPrz, gsFmtEuroPrzZero;
inline QString gsFmtMonDec, gsFmtMon, gsFmtMonZero;
inline QString gsFmtMonPrzDec, gsFmtMonPrz, gsFmtMonPrzZero;
// Preferences valid for all programs (personal section "Tutti")
inline QString gsArrotIvaEuro = QStringLiteral("A");
inline QString gsTastierinoVirgola;
inline QString gsDecodHelpAbil = QStringLiteral("N");
inline bool gbDecodHelpPersKey = false;
// Barcodes
inline std::array<QString, 5> gsTipiBarCode = {QStringLiteral("12"), QStringLiteral("39"), QStringLiteral("13"),
                                               QStringLiteral("E8"), QStringLiteral("UA")};
inline std::array<QString, 5> gsPrefBarCode = {QStringLiteral("§ç°@^"), QStringLiteral("§ç°@^"),
                                               QStringLiteral("§ç°@^"), QStringLiteral("§ç°@^"),
                                               QStringLiteral("§ç°@^")};
// Start-up
inline QString gsKeySecAvvio;          // switch P after its first blank
inline QString gsProcCorr;             // the menu's "PrepProcCorr"/"AddSeg" answer
inline AziAiutoDecod* ggAziAiuti = nullptr; // the look-up library object
inline QWidget* ggFormAiuto = nullptr;  // the look-up library's window
inline bool gbLisSpostaCurs = false;   // INI Config/LisSpostaCurs = "S"
inline bool gbLisClickNoSel = false;   // INI Config/LisClickNoSel = "S"
inline int giNumDecQta = 0;            // quantity decimals shown (Mag.NumDecQta)
inline QString gsFmtQtaDec, gsFmtQta;  // quantity masks
inline QString gsParagLettFile = QStringLiteral("LettArtDafile"); // file-reading parameter set
} // namespace AziendaUtil

namespace publicquelbo {
inline constexpr long glColErrore = 255; // back colour of a field in error (pure red)
inline long glColNormale = 0xFFFFFF;     // background of edit boxes (BGR long, as the windows use it)
inline long glColTesto = 0x000000;
inline long glColTestoDis = 0x808080;
inline QString gsDataMinima = QStringLiteral("01/01/1900"); // lowest accepted date ("DataMinima" of "Tutti")
inline QString gsBeepCome;               // warning sound ("BeepCome" of "Parametri Generali")
inline QWidget* ggFormPrincipale = nullptr; // the hidden main window
inline int giScaricaForm = 0;              // 1 while the windows are being unloaded
inline QString gsSepDec = QStringLiteral(","); // decimal separator of the regional settings
} // namespace publicquelbo

namespace CostAzienda {
inline long glColBackGotFocus = 16777088; // FFFF80, light cyan
inline long glColBackLostFocus = 0xFFFFFF;
inline long glColBackForm = 0;
} // namespace CostAzienda

namespace UtilClient {
inline QString gsStatoFinestra; // "2": windows open maximized
inline QString gsMotivoNonChiuso; // reason of the last refused close ("Maschera Modal")
inline QString gsKeyPrgPrim;      // keys of the program last launched from this one
inline QString gsKeyPrgSec;
inline QString gsComandoPrgClie;  // never assigned: the menu always gets ""
} // namespace UtilClient

namespace UtilMovim {
inline QString gsGesArtFor; // "S" = the price search reads the supplier's last cost (Mag.GesArtFor)
} // namespace UtilMovim

namespace PublicPwd {
inline QString gsLogin; // menu key Login
} // namespace PublicPwd

namespace utilprg {
inline QString gsAccMenuPwd; // run-time access password of the menu database (never shown)
} // namespace utilprg

namespace FunVarie {
inline QString gsFileIni;   // program INI (the general INI "tolvek.ini")
inline QString gsFileIniDb; // database INI
} // namespace FunVarie

namespace DefDocFatt {
// Document table names, set at start-up to the order tables.
inline QString gsTabTesta = QStringLiteral("PakrelTest");
inline QString gsTabDett = QStringLiteral("PakrelDett");
inline QString gsTabDettApp = QStringLiteral("PakrelDettApp");
inline QString gsTabLiv = QStringLiteral("PakrelLiv");
inline QString gsTabLivApp = QStringLiteral("PakrelLivApp");
inline QString gsTabSpese = QStringLiteral("PakrelSpese");
inline QString gsTabNumer = QStringLiteral("NumerOrd");
} // namespace DefDocFatt
