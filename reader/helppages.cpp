/*
 * Holds the German help text as HTML and hands it out as one shared, read-only book. BuildPages
 * assembles the pages on the first call to HelpPages, and later calls return the same book. A page
 * is looked up by its context number, not by its place in the list, and pages refer to each other
 * through links of the form help:N, where N is such a number. The digits in the links are plain
 * text that the compiler cannot compare with HelpContext, so renumbering a context means editing
 * the links as well.
 */
#include "reader/helppages.h"

namespace {

// Each entry is a context, a title and an HTML body, in that order. The bodies are raw strings, so
// quotes need no escaping, but a closing parenthesis directly followed by a straight double quote
// would end the text early; the German quotation marks in the prose do not. Umlauts stand in the
// text as they are, so the source has to stay UTF-8, the encoding Qt assumes for narrow literals.
HelpBook BuildPages() {
  HelpBook pages;
  // The index has to stay the first page; the test insists on it. It links to contexts 2 to 14 in
  // numeric order, while the pages below are appended in a different one: 11 comes before 9, and
  // 14 before 13. A new page needs an entry here to be reachable from the index. Because the body
  // is HTML, an ampersand in the prose is written as an entity.
  pages.push_back({HelpIndex, "Hilfeindex", R"(
<p><b>Varnel</b> ist ein Mail Reader &amp; Editor für Fido-Nachrichten aus einer
Messagebase (*.MSG, Hudson, Squish, Jam und Ezycom).</p>
<ul>
<li><a href="help:2">Das Hauptfenster</a></li>
<li><a href="help:3">Die Area-Liste</a></li>
<li><a href="help:4">Einstellungen der Area</a></li>
<li><a href="help:5">Einstellungen (Name, FlyingHelp, Netzadressen)</a></li>
<li><a href="help:6">Die Nachrichten-Liste</a></li>
<li><a href="help:7">Nachrichten schreiben und beantworten</a></li>
<li><a href="help:8">Attribute einer Nachricht</a></li>
<li><a href="help:9">Drucken</a></li>
<li><a href="help:10">Tastatur</a></li>
<li><a href="help:11">Netmail: Nodeliste, Adressbuch, Dateien</a></li>
<li><a href="help:12">Ungelesene Nachrichten und Persönliche Post</a></li>
<li><a href="help:13">Areas importieren</a></li>
<li><a href="help:14">Suchen und Threads</a></li>
</ul>
<p>Die Einstellungen stehen in VARNEL.INI, die Areas in AREAS.VNL im
Programmverzeichnis (oder im Verzeichnis der Umgebungsvariablen VARNEL_HOME).</p>
)"});
  // The link to context 8 leads to the attributes page, which explains the line that this page
  // only names as part of the header.
  pages.push_back({HelpMainWindow, "Das Hauptfenster", R"(
<p>Oben stehen die Knöpfe zum Blättern in den Areas und Nachrichten, zum
Schreiben, Beantworten, Senden und Abbrechen, zum Drucken und Löschen sowie
zum Öffnen der Area-Liste und der Nachrichten-Liste. Darunter zeigt der Kopf
Absender, Empfänger, Thema, Adressen, Datum und Zeit der Nachricht und die
<a href="help:8">Attributzeile</a>.</p>
<p>In der Mitte steht der Text der Nachricht: Quotes, Tearline, Origin und
Steuerzeilen in eigenen Farben. Über die rechte Maustaste im Text stellen Sie
Schriftart, Hintergrund und die Farben ein.</p>
<p>Unten zeigt die Infoleiste die aktuelle Area, den Einfügemodus, die
Cursorposition und die Nummer der Nachricht; die StatusZeile darunter zeigt
einen kurzen Hilfetext zum Element unter der Maus.</p>
)"});
  // Links onward to the message list (6), the unread counts (12) and the import (13), so those
  // topics are only touched on here. In the sample entry 3/12 the first number is the unread
  // messages and the second all messages. The menu shortcuts are spelled out in this text and are
  // missing from the table on the keys page, so a changed shortcut has to be corrected here.
  pages.push_back({HelpAreaList, "Die Area-Liste", R"(
<p>Die Area-Liste (F3) zeigt alle Areas aus AREAS.VNL. Ein Doppelklick oder
die Eingabetaste öffnet die gewählte Area: ihre Nachrichten erscheinen in der
<a href="help:6">Nachrichten-Liste</a>, die zuletzt gelesene Nachricht im
Hauptfenster.</p>
<p>Hinter jedem Namen stehen die ungelesenen und alle Nachrichten der Area
(„Demo-Echo (JAM)   3/12“); Areas mit ungelesener Post sind fett. Die Zahlen
werden im Hintergrund gezählt und folgen dem, was der Tosser schreibt
(<a href="help:12">Ungelesene Nachrichten</a>).</p>
<p>Die rechte Maustaste öffnet das Menü: Einstellungen der Area (Strg+E),
Neue Area (Einfg), Area löschen (Entf), Hintergrund (Strg+H), Schriftart
(Strg+S), Immer im Vordergrund (Strg+V), <a href="help:13">Areas
importieren …</a>, Aufholen (alles in der gewählten Area gilt als gelesen)
und Neu einlesen (F5).</p>
)"});
  // The area number ranges, 1 to 200 and 1 to 1024, are typed into the prose and not taken from a
  // constant, so a changed limit has to be carried over by hand. The character set is explained in
  // two halves: a message's own CHRS line comes first, then the area's setting described here,
  // then the program-wide one from the settings page. The option to ignore CHRS puts the area's
  // setting ahead of the message's line.
  pages.push_back({HelpAreaSettings, "Einstellungen der Area", R"(
<p>Wählen Sie zuerst den Message-Typ (*.MSG, Hudson, Squish, Jam oder
Ezycom); danach lassen sich Name, Pfad bzw. Datei, Origin, Netzadresse und
die Art der Area (Netmail oder Echomail) eingeben. Hudson und Ezycom brauchen
zusätzlich die Nummer der Area (Hudson 1 bis 200, Ezycom 1 bis 1024). OK
speichert die Area, sobald ihre Art und die eigene Netzadresse angegeben sind.
Gibt es die Message Base noch nicht, bietet Varnel beim Öffnen an, sie
anzulegen.</p>
<p>Der Knopf „...“ wählt den Pfad mit einem Datei-Dialog: bei *.MSG, Hudson
und Ezycom zählt das Verzeichnis der gewählten Datei, bei Squish und Jam die
Datei ohne Endung.</p>
<p><b>Zeichensatz:</b> in ihm liest Varnel die Nachrichten der Area, die ihren
Zeichensatz nicht nennen (eine CHRS-Zeile tut das), und schreibt neue
Nachrichten und Antworten, mit einer CHRS-Zeile. „wie im Programm“ nimmt den
Zeichensatz der Einstellungen (Seite Erweitert). Mit „CHRS-Angaben
ignorieren“ gilt der Zeichensatz der Area für jede Nachricht, was sie auch
nennt. Passt ein Zeichen nicht in den Zeichensatz, fragt Varnel beim
Speichern, ob die Nachricht als UTF-8 gespeichert werden soll.</p>
)"});
  // Describes the settings tab by tab and links to the netmail page (11), where the address book
  // and the node list are explained in use. The CP1252 default named here is the last step of the
  // character set order that the area settings page begins.
  pages.push_back({HelpSettings, "Einstellungen", R"(
<p><b>Allgemeines:</b> FlyingHelp schaltet die Kurzhilfe-Texte an den Knöpfen
an oder aus; Name ist der Absender Ihrer Nachrichten.</p>
<p><b>Erweitert:</b> „Persönliche Post beim Start“ listet beim Start die
ungelesenen Nachrichten an Ihren Namen aus allen Areas auf.</p>
<p><b>NetzAdressen:</b> Ihre eigenen Adressen mit ihrer Domäne. Mit der
rechten Maustaste auf der Liste fügen Sie eine Adresse hinzu (Umsch+Einfg),
übernehmen die bearbeitete Adresse (Umsch+F2) oder löschen die gewählte
(Umsch+Entf). Gespeichert wird erst mit OK.</p>
<p><b>Kurznamen:</b> das Adressbuch der <a href="help:11">Netmail</a>: wem Sie
geschrieben haben, mit Adresse und letzter Nachricht. Ein Kurzname, im
Empfängerfeld getippt, steht für Name und Adresse. „Neu“ fügt einen Eintrag
hinzu, „Löschen“ entfernt den gewählten.</p>
<p><b>Erweitert:</b> das Verzeichnis der Nodeliste (NODELIST.nnn und die
Pointlisten). Varnel liest es im Hintergrund, sobald sich eine Liste
geändert hat; der Fortschritt steht in der StatusZeile. Der Zeichensatz gilt
für Nachrichten ohne CHRS-Zeile in Areas ohne eigenen Zeichensatz (Vorgabe
CP1252).</p>
)"});
  // Unread is explained in passing as lying above the area's read pointer, the same meaning that
  // the unread and search pages use; the three have to agree. The tree view is left to the search
  // page through the link to 14.
  pages.push_back({HelpMessageList, "Die Nachrichten-Liste", R"(
<p>Die Nachrichten-Liste (F4) zeigt alle Nachrichten der aktuellen Area mit
Nummer, Absender, Empfänger und Thema; unter einer Antwort steht die
Nachricht, auf die sie antwortet. Doppelklick oder Eingabetaste zeigt die
Nachricht im Hauptfenster; die Auswahl folgt der Nachricht, die das
Hauptfenster zeigt. Ungelesene Nachrichten (über dem Lesezeiger der Area)
sind fett. Was ein anderes Programm (der Tosser) in die Area schreibt,
erscheint von selbst.</p>
<p>Unter „Ansicht“ (rechte Maustaste) zeigt die Liste statt einer Zeile je
Nachricht die <a href="help:14">Threads</a> der Area.</p>
)"});
  // The text promises that overlong names and subjects are shortened only with the user's consent.
  // The netmail page states a stricter rule for attached file paths, which are refused and never
  // shortened, as a cut path would no longer name the file. Keep the two statements apart when
  // editing either.
  pages.push_back({HelpComposing, "Nachrichten schreiben", R"(
<p>„Neue Nachricht“ und „Reply“ schalten das Hauptfenster in den
Editiermodus: Empfänger, (bei Netmail) Adresse und Thema werden zu
Eingabefeldern, der Text zum Editor. Ein Reply zitiert den Text der
Nachricht ohne Steuerzeilen, SEEN-BY, Tearline und Origin. „Nachricht
senden“ speichert die Nachricht in der Area, „Abbrechen“ verwirft sie; ist
etwas geändert, fragt Varnel vorher, ebenso beim Beenden. Echomail erhält
die Origin der Area (sonst Ihren Namen) mit Ihrer Adresse.</p>
<p>Passen Empfänger, Absender oder Thema nicht ganz in das Format der Area,
sagt Varnel vor dem Speichern, was übrig bliebe, und speichert gekürzt nur
mit Ihrer Zustimmung. Wird Varnel beim Schreiben von außen beendet (Abmelden,
Herunterfahren), steht der Text danach im Unterverzeichnis „Entwürfe“ des
Profils; der nächste Start nennt die Datei.</p>
)"});
  // Reached from the index and from the main window page. The text separates attributes that
  // express a wish, which a saved netmail keeps, from those that describe a stored message, such
  // as sent or rcvd, which it does not get. Hold, direct and immediate are given as netmail only,
  // stored either as attributes or in a FLAGS line depending on the format.
  pages.push_back({HelpAttributes, "Attribute", R"(
<p>Die Attributzeile im Kopf zeigt die Attribute der Nachricht. Ein Klick
darauf öffnet die Attribut-Auswahl. Eine neue Nachricht beginnt als lokal,
in Netmail-Areas auch als privat; lokal, Rückschein, Bestätigung und privat,
wie Sie sie ankreuzen, erhält die gespeicherte Nachricht.</p>
<p>Eine Netmail erhält jedes angekreuzte Attribut, das einen Wunsch ausdrückt
(auch crash, kill/s, f/att, f/req und Einschreiben), nicht aber sent, rcvd,
deleted und echoed, die eine gespeicherte Nachricht beschreiben. Nur bei
Netmail gibt es hold, direkt und sofort: in Jam als Attribute, sonst als
Steuerzeile FLAGS. Kennt das Format einer Area ein Attribut nicht, fragt
Varnel vor dem Speichern.</p>
)"});
  // Context 11, although it is appended before 9 and 10; the lookup goes by number, so the
  // position does no harm. The limit of 71 characters for the subject is typed into the prose and
  // has to be kept in step by hand. Strg+N is explained here and not in the table of the keys
  // page.
  pages.push_back({HelpNetmail, "Netmail", R"(
<p><b>Nodeliste:</b> Tippen Sie beim Schreiben einer Netmail den Namen des
Empfängers und drücken Sie Strg+N (oder den Knopf neben der Adresse): steht
er einmal in der Nodeliste, kommt seine Adresse ins Adressfeld; bei mehreren
Einträgen wählen Sie einen aus. Eine Adresse ohne Namen ergibt den Namen.
Beim Lesen einer Netmail stehen System und Ort des Absenders neben seiner
Adresse.</p>
<p><b>Adressbuch:</b> Wem Sie Netmail schreiben, merkt sich Varnel; das
Empfängerfeld ergänzt Namen daraus, ein Kurzname steht für Name und Adresse
(Einstellungen, „Kurznamen“).</p>
<p><b>Eigene Adresse:</b> Sie richtet sich nach der Zone des Empfängers
(etwa 21: für fsxNet), bis Sie im Kopf eine andere wählen.</p>
<p><b>Dateien:</b> „Datei anhängen“ schreibt die Pfade der gewählten Dateien
in den Betreff, „Datei requesten“ ihre Namen. Angehängte Dateien müssen beim
Speichern vorhanden sein; was nicht in den Betreff der Area passt (bei *.MSG
71 Zeichen), wird abgelehnt, nie gekürzt.</p>
<p><b>Antwort per Netmail:</b> beantwortet eine Echomail persönlich, in der
ersten Netmail-Area, an die Adresse des Absenders.</p>
)"});
  // Has no links of its own and is reached from the index.
  pages.push_back({HelpPrinting, "Drucken", R"(
<p>„Nachricht drucken“ druckt die angezeigte Nachricht in den Farben der
Anzeige, mit einem Kopf aus Area, Absender, Empfänger, Thema und Datum. Den Drucker wählen Sie unter Datei, „Drucker
einstellen...“.</p>
)"});
  // One table row per key or group of keys, each with the key on the left and its effect on the
  // right. The table covers the main keys only; shortcuts that belong to one window or menu stand
  // on that window's page. Entf means deleting a message here, while the area list page gives the
  // same key for deleting an area. F5, the space bar and the search and thread keys are also
  // described on other pages, so a change to one of them touches several texts.
  pages.push_back({HelpKeys, "Tastatur", R"(
<table>
<tr><td>F1</td><td>Hilfe</td></tr>
<tr><td>F2</td><td>Hauptfenster nach vorn</td></tr>
<tr><td>F3</td><td>Area-Liste</td></tr>
<tr><td>F4</td><td>Nachrichten-Liste</td></tr>
<tr><td>F5</td><td>Neu einlesen: alle Areas neu zählen</td></tr>
<tr><td>Leertaste</td><td>eine Seite weiter, am Ende des Textes die nächste ungelesene Nachricht</td></tr>
<tr><td>Cursor links / rechts</td><td>vorherige / nächste Nachricht</td></tr>
<tr><td>Strg+Rechts / Strg+Links</td><td>nächste / vorherige Nachricht des Threads</td></tr>
<tr><td>Strg+Runter</td><td>erste Nachricht des nächsten Threads</td></tr>
<tr><td>Alt+S</td><td>Nachrichten suchen</td></tr>
<tr><td>Strg+F / Strg+G</td><td>im Text der Nachricht suchen / weitersuchen</td></tr>
<tr><td>Entf</td><td>Nachricht löschen (mit Rückfrage)</td></tr>
<tr><td>Cursor hoch / runter, Bild hoch / runter, Pos1, Ende</td><td>im Text blättern</td></tr>
</table>
)"});
  // Links back to the area list page, which in turn links here. The personal mail window is said
  // to list messages to the user's name that are unread and not yet marked as received; the
  // personal option of the search page includes received ones too, so the two wordings differ on
  // purpose and should not be merged.
  pages.push_back({HelpUnread, "Ungelesene Nachrichten", R"(
<p>Ungelesen ist, was über dem Lesezeiger einer Area liegt. Die
<a href="help:3">Area-Liste</a> zeigt für jede Area die ungelesenen und alle
Nachrichten, die Nachrichten-Liste zeigt ungelesene fett. Schreibt der Tosser
in eine Area, zählt Varnel sie neu; F5 zählt alle Areas neu.</p>
<p>„Nächste ungelesene“ (Knopf, Menü Area oder die Leertaste am Ende des
Textes) zeigt die nächste ungelesene Nachricht der Area; gibt es keine mehr,
fragt Varnel „Weiter in …?“ und geht zur nächsten Area mit ungelesener Post.
„Aufholen“ im Menü Area setzt den Lesezeiger auf die letzte Nachricht.</p>
<p><b>Persönliche Post:</b> Beim Start listet ein kleines Fenster die
ungelesenen Nachrichten an Ihren Namen, die noch nicht als empfangen markiert
sind; ein Doppelklick oder die Eingabetaste öffnet eine davon in ihrer Area.
Abschalten lässt es sich unter Optionen, Einstellungen, „Erweitert“.</p>
)"});
  // Describes how a thread is found as a chain of fallbacks: MSGID and REPLY lines first, then the
  // links kept by the message base, then an equal subject without its Re: prefix. The order
  // matters to the reader, since a later step applies only where the earlier ones give nothing.
  // The message list page links here for its thread view.
  pages.push_back({HelpSearch, "Suchen und Threads", R"(
<p><b>Suchen</b> (Alt+S, Knopf oder Menü Nachricht): Der Suchbegriff wird
ohne Unterschied der Groß- und Kleinschreibung im Absender, Empfänger, Thema,
Text oder überall („Allgemein“) gesucht, im Zeichensatz der Nachricht, nie
in Steuerzeilen und SEEN-BY-Zeilen. „Persönliche Nachrichten“ nimmt nur
Nachrichten an Ihren Namen, auch empfangene; der Status wählt alle, nur
ungelesene oder nur gelesene Nachrichten (nach dem Lesezeiger), die Areas
alle, nur Netmail, nur Echomail oder die aktuelle Area. Die Treffer
erscheinen im Fenster „Suchergebnisse“, während gesucht wird; „Abbrechen“
beendet die Suche, ein Doppelklick oder die Eingabetaste öffnet den Treffer
in seiner Area.</p>
<p><b>Im Text suchen:</b> Strg+F (oder die rechte Maustaste im Text) fragt
nach einem Begriff und markiert ihn in der angezeigten Nachricht, Strg+G
die nächste Stelle.</p>
<p><b>Threads:</b> Ein Thread ist eine Nachricht mit ihren Antworten, über
die MSGID- und REPLY-Zeilen, sonst die Verkettung der Message Base, sonst
das gleiche Thema ohne „Re:“ gefunden. Die Ansicht „Threads“ der
Nachrichten-Liste zeigt jeden Thread als Baum, den mit der neuesten
Nachricht zuletzt, Threads mit ungelesener Post fett. Strg+Rechts und
Strg+Links gehen im Thread vor und zurück, Strg+Runter zum nächsten
Thread, in beiden Ansichten.</p>
)"});
  // Describes the dialog of TImportForm, so its wording has to follow that form: the quoted note
  // for areas already present, the name of the import button, and the rows without a box that show
  // their reason. The form also bears out the sentence on choosing the kind by hand, as it opens
  // with an empty list when the content does not reveal it.
  pages.push_back({HelpImport, "Areas importieren", R"(
<p>„Areas importieren …“ (Menü Area oder rechte Maustaste in der Area-Liste)
übernimmt die Areas aus der Konfiguration Ihres Tossers oder Readers: husky
fidoconfig, AREAS.BBS oder GOLDED.CFG. Die Art erkennt Varnel am Inhalt; sonst
wählen Sie sie im Dialog.</p>
<p>Der Dialog listet jede gefundene Area mit Art, Format, Pfad und
Beschreibung. Areas, die AREAS.VNL schon hat, stehen als „schon vorhanden“
ohne Haken; was sich nicht importieren lässt (etwa Passthrough-Areas), steht
mit seinem Grund und ohne Kästchen da. „Importieren“ hängt die angehakten
Areas an AREAS.VNL an; die vorhandenen bleiben, wie sie sind.</p>
)"});
  return pages;
}

}  // namespace

// The reference stays valid until the program ends, so callers may keep it or pointers to its
// pages.
const HelpBook& HelpPages() {
  // Built on the first call; C++ makes this initialisation run once even when several threads
  // arrive together. Being const, the book never reallocates its pages afterwards.
  static const HelpBook pages = BuildPages();
  return pages;
}
