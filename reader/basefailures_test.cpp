/*
 * Checks the failure texts against the result codes of the five message-base formats and the
 * shared ones. The first test looks just for the fallback's prefix, so it proves that a row
 * exists, not what the row says. The other two compare wording, the precedence of a format's row
 * and the assembled box texts. Nothing enumerates the constants, so a new code is covered once it
 * is added to the lists here.
 */
#include "reader/basefailures.h"

#include <gtest/gtest.h>

#include "msgbase/core/doserrors.h"
#include "msgbase/core/fileio.h"
#include "msgbase/ezycom/ezycommsgbase.h"
#include "msgbase/fido/fidomsgbase.h"
#include "msgbase/hudson/hudsonmsgbase.h"
#include "msgbase/jam/jammsgbase.h"
#include "msgbase/squish/squishmsgbase.h"

namespace {

// Start of the fallback text. No sentence in the table may begin with this word; "Fehler beim
// Schreiben" is fine because the prefix is longer than "Fehler".
const char* const kUnknown = "Fehlercode";

}  // namespace

// The lock codes and SquishErrShortRead have no row under their format's letter, so they pass only
// through a shared row with the same value.
TEST(BaseFailuresTest, EveryCodeOfTheFormatsHasAGermanReason) {
  struct Case {
    char letter;
    uint16_t code;
  } cases[] = {
      {'F', FidoErrCannotCreate},   {'F', FidoErrMessageMissing},
      {'F', FidoErrBaseMissing},    {'F', FidoErrNotMsgArea},    {'F', FidoErrCannotOpen},
      {'F', FidoErrNoTempName},     {'F', FidoErrCannotOpenTemp},
      {'F', FidoErrWriteFailed},    {'F', FidoErrNumbersExhausted},
      {'H', HudsonErrCounters},     {'H', HudsonErrLock},
      {'H', HudsonErrTextFull},     {'H', HudsonErrDamaged},
      {'H', HudsonErrBadBoard},     {'H', HudsonErrTextTooLong},
      {'H', HudsonErrNoNumber},     {'H', HudsonErrNoMessage},
      {'S', SquishErrLocked},       {'S', SquishErrNoIndexFile},
      {'S', SquishErrShortRead},    {'S', SquishErrBaseOpen},
      {'S', SquishErrIndexSeek},
      {'S', SquishErrNoIndex},      {'S', SquishErrBadHeader},
      {'S', SquishErrDamagedFrame}, {'S', SquishErrBaseFull},
      {'S', SquishErrNotSquish},
      {'J', JamErrNoMessage},       {'J', JamErrLockFailed},
      {'J', JamErrBadBaseHeader},   {'J', JamErrNoHeader},
      {'J', JamErrBaseFull},
      {'J', JamErrNotJam},
      {'E', EzycomErrNotOpen},      {'E', EzycomErrTextStart},
      {'E', EzycomErrAreaNumber},   {'E', EzycomErrNoMessage},
      {'E', EzycomErrTextFull},     {'E', EzycomErrDamaged},
  };
  // The shared codes, tried below with each format letter, because a format's row may take the
  // place of a shared one.
  const uint16_t system[] = {DosErrFileNotFound, DosErrPathNotFound,   DosErrTooManyFiles,
                             DosErrAccessDenied, DosErrBadHandle,      DosErrNoMemory,
                             ErrNoMemory,        DosErrSeek,           DosErrWriteFault,
                             DosErrReadFault,    DosErrGeneralFailure, DosErrLockViolation,
                             DosErrDiskFull,     DosErrFileExists,     DosErrFileNotOpen,
                             DosErrNegativeSeek, ErrFileMissing};
  for (const Case& c : cases) {
    EXPECT_FALSE(BaseFailureReason(c.letter, c.code).startsWith(kUnknown)) << c.letter << c.code;
  }
  for (char letter : {'F', 'H', 'S', 'J', 'E'}) {
    for (uint16_t code : system) {
      EXPECT_FALSE(BaseFailureReason(letter, code).startsWith(kUnknown)) << letter << code;
    }
  }
}

TEST(BaseFailuresTest, TheFormatsOwnMeaningGoesFirst) {
  // 1 is "no directory" for *.MSG and "counters unreadable" for Hudson, and
  // nothing of the system's; 100 is Squish's index.
  EXPECT_EQ(BaseFailureReason('F', 1),
            QString::fromUtf8("Das Verzeichnis der Area kann nicht angelegt werden."));
  // The lowercase letter also covers the case folding.
  EXPECT_EQ(BaseFailureReason('h', 1),
            QString::fromUtf8("Die Zähler in MSGINFO.BBS sind nicht lesbar, oder das Verzeichnis "
                              "fehlt."));
  // JAM has no row for 1 and must not borrow the one of another format.
  EXPECT_EQ(BaseFailureReason('J', 1), "Fehlercode 1");
  EXPECT_TRUE(BaseFailureReason('S', 100).startsWith("Die Indexdatei (.sqi)"));
  EXPECT_EQ(BaseFailureReason('F', 100), "Fehlercode 100");
  // 'X' belongs to no format, yet the shared rows still answer.
  EXPECT_EQ(BaseFailureReason('X', DosErrDiskFull), QString::fromUtf8("Der Datenträger ist voll."));
}

TEST(BaseFailuresTest, TheBoxTextsNameAreaPathAndReason) {
  // The "%1" in the name must survive; it would be replaced if the markers were filled one after
  // another.
  EXPECT_EQ(OpenFailureText("Netz %1", "/fido/net", "Grund"),
            QString::fromUtf8("Fehler beim Öffnen der Area.\n\nArea: Netz %1\nPfad: /fido/net\n"
                              "Grund: Grund"));
  EXPECT_EQ(WithReason("Fehler.", "S/sq/echo", SquishErrBadHeader),
            QString::fromUtf8("Fehler.\n\nGrund: Der Kopf der Datei .sqd ist unbrauchbar: "
                              "beschädigt oder keine Squish-Base."));
}
