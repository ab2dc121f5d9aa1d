/*
 * Turns a result code and a format letter into a German sentence by scanning one constant table
 * twice, and builds two message-box texts around such a sentence. The first pass takes rows of the
 * given format, the second takes rows with letter 0, so a format's own row hides a shared row with
 * the same code. A code without a row still yields text, namely its number. The functions keep no
 * state and can be called in any order. WithReason does the lookup itself from an area id, while
 * OpenFailureText expects a finished reason from its caller.
 */
#include "reader/basefailures.h"

#include <QChar>

#include "msgbase/core/doserrors.h"
#include "msgbase/core/fileio.h"
#include "msgbase/ezycom/ezycommsgbase.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/hudson/hudsonmsgbase.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/squish/squishmsgbase.h"

namespace {

struct Reason {
  // Must be uppercase in the table: the lookup uppercases its argument and then compares exactly.
  char Letter;  // the format's type letter; 0: every format
  uint16_t Code;
  // UTF-8 bytes, so the text has to go through QString::fromUtf8 or the umlauts come out wrong.
  const char* Text;
};

// The formats' own codes first: where a format gives a system code a
// meaning of its own, its row wins.
const Reason kReasons[] = {
    {'F', FidoErrCannotCreate, "Das Verzeichnis der Area kann nicht angelegt werden."},
    {'F', FidoErrMessageMissing, "Die Datei der Nachricht gibt es nicht (mehr)."},
    {'F', FidoErrBaseMissing, "Das Verzeichnis der Area gibt es nicht."},
    {'F', FidoErrNotMsgArea,
     "Die Dateien im Verzeichnis sind keine gespeicherten Nachrichten: beschädigt oder keine "
     "*.MSG-Area."},
    {'F', FidoErrCannotOpen, "Die Datei der Nachricht lässt sich nicht öffnen."},
    {'F', FidoErrNoTempName, "Für die neue Nachricht lässt sich keine Datei anlegen."},
    {'F', FidoErrCannotOpenTemp, "Die Datei der neuen Nachricht lässt sich nicht öffnen."},
    {'F', FidoErrWriteFailed, "Die neue Nachricht konnte nicht geschrieben werden."},
    {'F', FidoErrNumbersExhausted, "Die höchste Nachrichtennummer (31999) ist vergeben."},

    {'H', HudsonErrCounters,
     "Die Zähler in MSGINFO.BBS sind nicht lesbar, oder das Verzeichnis fehlt."},
    {'H', HudsonErrTextFull, "MSGTXT.BBS (oder MSGHDR.BBS) ist voll."},
    {'H', HudsonErrDamaged,
     "Die Dateien der Hudson-Base passen nicht zusammen: beschädigt oder keine Hudson-Base."},
    {'H', HudsonErrBadBoard, "Die Board-Nummer liegt nicht zwischen 1 und 200."},
    {'H', HudsonErrTextTooLong, "Der Text ist länger als 64 Blöcke."},
    {'H', HudsonErrNoNumber, "Unter 65535 ist keine Nachrichtennummer mehr frei."},
    {'H', HudsonErrNoMessage, "Die Nachricht gibt es nicht (mehr)."},

    {'S', SquishErrNoIndexFile,
     "Die Indexdatei (.sqi) fehlt, oder eine Datei der Base ist zu kurz (beschädigt)."},
    {'S', SquishErrBaseOpen, "Die Base ist schon geöffnet."},
    {'S', SquishErrIndexSeek, "Die Indexdatei (.sqi) lässt sich nicht lesen oder kürzen."},
    {'S', SquishErrNoIndex,
     "Der Index der Base ist nicht lesbar (oder der Speicher reicht nicht)."},
    {'S', SquishErrBadHeader,
     "Der Kopf der Datei .sqd ist unbrauchbar: beschädigt oder keine Squish-Base."},
    {'S', SquishErrDamagedFrame, "Ein Eintrag der Datei .sqd ist beschädigt."},
    {'S', SquishErrBaseFull, "Die Datei .sqd würde größer als 4 GB."},
    {'S', SquishErrNotSquish,
     "Die Datei .sqd enthält keine Squish-Nachrichten: beschädigt oder keine Squish-Base."},

    {'J', JamErrNoMessage,
     "Eine Datei der JAM-Base fehlt, oder die Nachricht gibt es nicht (mehr)."},
    {'J', JamErrBadBaseHeader,
     "Die Datei .jhr ist zu kurz für den Kopf der Base: beschädigt oder keine JAM-Base."},
    {'J', JamErrNoHeader, "Ein Nachrichtenkopf liegt außerhalb der Datei .jhr (beschädigt)."},
    {'J', JamErrBaseFull, "Die Base würde größer, als die Felder des Formats fassen."},
    {'J', JamErrNotJam, "Der Datei .jhr fehlt die JAM-Kennung: beschädigt oder keine JAM-Base."},

    {'E', EzycomErrNotOpen, "Die Base ist nicht geöffnet."},
    {'E', EzycomErrTextStart, "Ein Text liegt außerhalb der Textdatei (beschädigt)."},
    {'E', EzycomErrAreaNumber, "Die Area-Nummer liegt nicht zwischen 1 und 1024."},
    {'E', EzycomErrNoMessage, "Die Nachricht gibt es nicht (mehr)."},
    {'E', EzycomErrTextFull, "Die Textdatei würde größer als 2 GB."},
    {'E', EzycomErrDamaged,
     "Die Kopfdatei der Area ist unplausibel: beschädigt oder keine Ezycom-Base."},

    {0, DosErrFileNotFound, "Eine Datei der Base gibt es nicht."},
    {0, DosErrPathNotFound, "Das Verzeichnis gibt es nicht."},
    {0, DosErrTooManyFiles, "Es sind zu viele Dateien geöffnet."},
    {0, DosErrAccessDenied,
     "Zugriff verweigert: keine Schreibrechte, oder ein anderes Programm sperrt die Base."},
    {0, DosErrBadHandle, "Eine Datei der Base ist nicht (mehr) geöffnet."},
    {0, DosErrNoMemory, "Der Speicher reicht nicht."},
    {0, ErrNoMemory, "Der Speicher reicht nicht."},
    {0, DosErrSeek, "Eine Position in einer Datei der Base ist ungültig (beschädigt)."},
    {0, DosErrNegativeSeek, "Eine Position in einer Datei der Base ist ungültig (beschädigt)."},
    {0, DosErrWriteFault, "Fehler beim Schreiben auf den Datenträger."},
    {0, DosErrReadFault, "Fehler beim Lesen vom Datenträger."},
    {0, DosErrGeneralFailure, "Fehler beim Zugriff auf eine Datei der Base."},
    {0, DosErrLockViolation, "Ein anderes Programm sperrt die Base."},
    {0, DosErrDiskFull, "Der Datenträger ist voll."},
    {0, DosErrFileExists, "Die Datei gibt es schon."},
    {0, DosErrFileNotOpen, "Eine Datei der Base ist nicht geöffnet."},
    {0, ErrFileMissing, "Eine Datei der Base fehlt."},
};

}  // namespace

// Tries the format's rows, then the shared ones, then falls back to the number. With 'h' and
// Hudson's code 1 the letter becomes 'H' and the first loop returns; with 'J' and 1 neither loop
// matches and the result is "Fehlercode 1". If two rows share letter and code, the earlier one
// wins.
QString BaseFailureReason(char typeLetter, uint16_t code) {
  // A letter of 0 stays 0 here, so the first loop then already finds the shared rows.
  const char letter = QChar::fromLatin1(typeLetter).toUpper().toLatin1();
  for (const Reason& row : kReasons) {
    if (row.Letter == letter && row.Code == code) return QString::fromUtf8(row.Text);
  }
  // A pass of its own keeps the precedence independent of the order of the rows: a shared row
  // placed above a format's row still cannot win.
  for (const Reason& row : kReasons) {
    if (row.Letter == 0 && row.Code == code) return QString::fromUtf8(row.Text);
  }
  return QString("Fehlercode %1").arg(code);
}

QString OpenFailureText(const QString& areaName, const QString& path, const QString& reason) {
  // The call of arg() with three strings fills the markers in one pass, so a "%1" inside an area
  // name stays as it is. Chained calls would put the path into the name "Netz %1".
  return QString::fromUtf8("Fehler beim Öffnen der Area.\n\nArea: %1\nPfad: %2\nGrund: %3")
      .arg(areaName, path, reason);
}

// Only the first character of areaId is used, as in "S/sq/echo", where 'S' picks the Squish rows.
QString WithReason(const QString& text, const std::string& areaId, uint16_t code) {
  // An empty id gives letter 0: a shared code such as DosErrDiskFull still gets its sentence, and
  // a code without a shared row shows as a number.
  const char letter = areaId.empty() ? '\0' : areaId[0];
  return text + "\n\nGrund: " + BaseFailureReason(letter, code);
}
