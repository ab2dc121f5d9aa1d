// The consistency check of a Squish base: the base header against the
// files, every index entry against its frame, the chain of message frames
// against the index, the chain of free frames, frames that overlap, and
// the last-read pointers. Nothing is written.
#include <algorithm>
#include <map>
#include <set>

#include "msgbase/core/checkedfile.h"
#include "msgbase/squish/squishmsgbase.h"

using namespace squish;

namespace {

std::string Num(uint64_t n) { return std::to_string(n); }

// One frame as read for the check.
struct Frame {
  // Keeps its defaults until the fields at the offset have been read whole. After that it holds
  // what was decoded, even when the id shows that no frame stands there, so Readable has to be
  // asked first.
  FrameHeader Header;
  bool Readable = false;
  bool BeyondEnd = false;  // a frame, but behind the end the base header gives
};

// ReadBaseHeader has to run first and return true: FrameAt, CheckExtent and Chain measure against
// the header length, frame header size and end of frames it sets. Findings go straight into the
// report, and the walks carry on where they can. The data file and the report are only referred to
// and must outlive the object.
class SquishCheck {
 public:
  SquishCheck(CheckedFile& data, CheckReport& report) : data_(data), report_(report) {}

  bool ReadBaseHeader() {
    std::vector<uint8_t> bytes;
    uint16_t error = 0;
    if (!data_.Read(0, kMaxBaseHeaderLength, &bytes, &error)) {
      report_.Error(UnreadableText(data_.Name(), error));
      return false;
    }
    // Bytes the file could not supply count as zero, so a short file still gives a header whose
    // fields can be looked at. Whether it is too short is decided below, once the header length is
    // known.
    bytes.resize(kMaxBaseHeaderLength, 0);
    std::copy(bytes.begin(), bytes.end(), base_.Bytes.begin());
    // A length of 0 stands for the standard length; the limits are checked only after that
    // replacement.
    headerLength_ = base_.U16(kHeaderLength);
    if (headerLength_ == 0) headerLength_ = kStandardBaseHeaderLength;
    if (headerLength_ < kMinBaseHeaderLength || headerLength_ > kMaxBaseHeaderLength) {
      report_.Error("Der Kopf von " + data_.Name() + " gibt seine Länge mit " + Num(headerLength_) +
                    " Bytes an; möglich sind " + Num(kMinBaseHeaderLength) + " bis " +
                    Num(kMaxBaseHeaderLength) + ".");
      return false;
    }
    if (data_.Size() < headerLength_) {
      report_.Error(data_.Name() + " ist kürzer als ihr Kopf (" + Num(data_.Size()) + " von " +
                    Num(headerLength_) + " Bytes).");
      return false;
    }
    frameHeaderSize_ = base_.U16(kFrameHeaderSize);
    if (frameHeaderSize_ == 0) frameHeaderSize_ = kFrameHeaderFields;
    if (frameHeaderSize_ < kFrameHeaderFields) {
      report_.Error("Der Kopf von " + data_.Name() + " gibt die Rahmenköpfe mit " +
                    Num(frameHeaderSize_) + " Bytes an; sie haben mindestens " +
                    Num(kFrameHeaderFields) + ".");
      return false;
    }
    // A bad EndFrame is reported but does not end the check. The file size takes its place, so the
    // frames can still be examined: with EndFrame 5000 in a file of 4000 bytes, 4000 is the bound
    // from here on.
    end_ = base_.U32(kEndFrame);
    if (end_ > static_cast<uint64_t>(data_.Size())) {
      report_.Error("Das Ende der Rahmen (EndFrame " + Num(end_) + ") liegt hinter dem Ende von " +
                    data_.Name() + " (" + Num(data_.Size()) + " Bytes).");
      end_ = static_cast<uint64_t>(data_.Size());
    } else if (end_ < headerLength_) {
      report_.Error("Das Ende der Rahmen (EndFrame " + Num(end_) + ") liegt im Kopf von " +
                    data_.Name() + ".");
      end_ = static_cast<uint64_t>(data_.Size());
    }
    return true;
  }

  // The frame at an offset, read once; not readable when there is none (no
  // offset behind the header, beyond the end, no frame id). A frame behind
  // the end of the frames but within the file is marked as such: a save
  // appends and links its frame before the base header follows.
  const Frame& FrameAt(uint32_t offset) {
    auto it = frames_.find(offset);
    if (it != frames_.end()) return it->second;
    // The entry is made before anything is read, so an offset without a frame is remembered as
    // well and comes back as not readable without another read.
    Frame& f = frames_[offset];
    if (offset < headerLength_) return f;
    std::vector<uint8_t> bytes;
    uint16_t error = 0;
    // The sum is taken in 64 bits; an offset close to 4 GB would wrap round in 32 bits and seem to
    // lie inside the file.
    if (offset + uint64_t{kFrameHeaderFields} > static_cast<uint64_t>(data_.Size()) ||
        !data_.Read(offset, kFrameHeaderFields, &bytes, &error) ||
        bytes.size() < kFrameHeaderFields) {
      return f;
    }
    f.Header.Decode(bytes.data());
    const bool isFrame = f.Header.FrameId == kFrameId;
    // Only the fixed fields have to lie before the end of the frames here. Whether the contents
    // fit as well is for CheckExtent.
    f.BeyondEnd = isFrame && offset + uint64_t{kFrameHeaderFields} > end_;
    f.Readable = isFrame && !f.BeyondEnd;
    return f;
  }

  // A frame's bounds: the bytes it owns lie before the end of the frames,
  // and what is in use lies within them.
  void CheckExtent(uint32_t offset, const FrameHeader& h, const std::string& what) {
    // FrameLength does not include the frame header, so both are added to the offset. With a frame
    // header of 32 bytes, a frame at 256 with length 100 ends at 388, and an end of frames at 388
    // is still in order.
    const uint64_t ends = uint64_t{offset} + frameHeaderSize_ + h.FrameLength;
    if (ends > end_) {
      report_.Error(what + " bei " + Num(offset) + " reicht mit " + Num(h.FrameLength) +
                    " Bytes über das Ende der Rahmen (" + Num(end_) + ") hinaus.");
    }
    // A message must fit its frame and have room for at least its own header and the control area.
    // Free frames hold no message and are spared this test.
    if (h.FrameType == kFrameMessage &&
        (h.MsgLength > h.FrameLength || h.MsgLength < uint64_t{kMsgHeaderSize} + h.ControlLength)) {
      report_.Error(what + " bei " + Num(offset) + ": die Nachricht belegt " + Num(h.MsgLength) +
                    " Bytes, der Rahmen hat " + Num(h.FrameLength) + ", Kopf und Steuerbereich " +
                    Num(uint64_t{kMsgHeaderSize} + h.ControlLength) + ".");
    }
  }

  // Walks a chain from its head; the frames met, in their order.
  std::vector<uint32_t> Chain(uint32_t head, uint32_t tail, uint16_t type,
                              const std::string& name) {
    std::vector<uint32_t> met;
    std::set<uint32_t> seen;
    uint32_t previous = 0;
    for (uint32_t at = head; at != 0;) {
      // Offsets already met end the walk; without this a chain that leads back into itself would
      // never finish.
      if (!seen.insert(at).second) {
        report_.Error("Die Kette der " + name + " läuft bei " + Num(at) + " im Kreis.");
        return met;
      }
      const Frame& f = FrameAt(at);
      if (f.BeyondEnd) {
        report_.Error("Die Kette der " + name + " führt nach " + Num(at) +
                      ", hinter das Ende der Rahmen (EndFrame " + Num(end_) + ").");
        return met;
      }
      if (!f.Readable) {
        report_.Error("Die Kette der " + name + " führt nach " + Num(at) +
                      ", dort steht kein Rahmen.");
        return met;
      }
      // A frame of the other kind ends the walk, since its links belong to the other chain. The
      // two chains therefore never return the same frame.
      if (f.Header.FrameType != type) {
        report_.Error("Die Kette der " + name + " führt nach " + Num(at) + ", dort steht ein " +
                      (type == kFrameFree ? "Nachrichtenrahmen." : "freier Rahmen."));
        return met;
      }
      // A wrong back link is reported, yet the walk goes on, because it needs only NextFrame. For
      // the head the expected value is 0.
      if (f.Header.PrevFrame != previous) {
        report_.Error("Der Rahmen bei " + Num(at) + " verweist zurück auf " +
                      Num(f.Header.PrevFrame) + ", in der Kette der " + name + " steht " +
                      (previous == 0 ? std::string("er vorn") : "er hinter " + Num(previous)) +
                      ".");
      }
      met.push_back(at);
      previous = at;
      at = f.Header.NextFrame;
    }
    // Reached only when the walk came to a link of 0; the early returns above leave the tail
    // unchecked. An empty chain has previous 0, so the base header must name 0 as its tail too.
    if (previous != tail) {
      report_.Error("Die Kette der " + name + " endet bei " + Num(previous) + ", der Kopf nennt " +
                    Num(tail) + " als ihr Ende.");
    }
    return met;
  }

  uint16_t FrameHeaderSize() const { return frameHeaderSize_; }
  const BaseHeader& Base() const { return base_; }
  uint64_t End() const { return end_; }

 private:
  CheckedFile& data_;
  CheckReport& report_;
  BaseHeader base_;
  uint16_t headerLength_ = kStandardBaseHeaderLength;
  uint16_t frameHeaderSize_ = kFrameHeaderFields;
  uint64_t end_ = 0;
  // Index, chains and overlap test ask for the same frames, hence the cache. A map leaves its
  // elements in place when others are added, so references returned by FrameAt stay valid.
  std::map<uint32_t, Frame> frames_;
};

}  // namespace

CheckReport TSquishMsgBase::CheckBase() {
  CheckReport report;
  CheckedFile data, index;
  const uint16_t dataOpen = data.Open(FileName(".sqd"));
  const uint16_t indexOpen = index.Open(FileName(".sqi"));
  // Only when both files are absent does the base count as missing. If one of them exists, the
  // other's absence is an error.
  if (dataOpen == DosErrFileNotFound && indexOpen == DosErrFileNotFound) {
    report.SetMissing();
    return report;
  }
  for (const auto& [open, name] :
       {std::pair{dataOpen, FileName(".sqd")}, std::pair{indexOpen, FileName(".sqi")}}) {
    if (open == DosErrFileNotFound) report.Error(MissingFileText(name));
    if (open != 0 && open != DosErrFileNotFound) report.Error(UnreadableText(BaseName(name), open));
  }
  if (dataOpen != 0 || indexOpen != 0) return report;

  SquishCheck check(data, report);
  // Without a usable base header no offset or size can be judged, so the report ends with that
  // finding.
  if (!check.ReadBaseHeader()) return report;
  const BaseHeader& base = check.Base();

  // The index against the count of the base header.
  std::vector<uint8_t> bytes;
  uint16_t error = 0;
  if (!index.ReadAll(&bytes, &error)) {
    report.Error(UnreadableText(index.Name(), error));
    return report;
  }
  if (bytes.size() % kIndexEntrySize != 0) {
    report.Error(PartialRecordText(index.Name(), index.Size(), kIndexEntrySize));
  }
  // The division drops an incomplete entry at the end, which has just been reported.
  const uint64_t entries = bytes.size() / kIndexEntrySize;
  const uint32_t numMsg = base.U32(kNumMsg);
  if (numMsg > entries) {
    report.Error("Der Kopf zählt " + Num(numMsg) + " Nachrichten, " + index.Name() + " hat nur " +
                 Num(entries) + " Einträge.");
  } else if (numMsg < entries) {
    // Left by deleting programs (and by a save cut short before the count):
    // readers take the count.
    report.Warning(index.Name() + " hat " + Num(entries) + " Einträge, der Kopf zählt " +
                   Num(numMsg) + " Nachrichten; die übrigen gelten nicht.");
  }
  // Only entries that both the count and the file cover are checked: a count of 7 with 5 entries
  // gives 5, and so does a count of 5 with 7 entries.
  const uint64_t messages = std::min<uint64_t>(numMsg, entries);

  // Every message: its frame, its number, its name hash.
  std::map<uint32_t, uint32_t> indexed;  // frame -> message number
  uint32_t previousId = 0, highestId = 0;
  const uint32_t nextUid = base.U32(kNextUid);
  for (uint64_t i = 0; i < messages; ++i) {
    IndexEntry e;
    e.Decode(bytes.data() + i * kIndexEntrySize);
    const std::string what = "Nachricht " + Num(e.Umsgid) + " (Indexeintrag " + Num(i + 1) + ")";
    // Each number is compared with the one directly before it, and equal numbers are errors too.
    // In 5, 9, 7, 8 only the 7 is reported. The first entry has no predecessor and fails only when
    // it is 0.
    if (e.Umsgid == 0 || (i > 0 && e.Umsgid <= previousId)) {
      report.Error("Die Nummern im Index steigen nicht an: " + what + " folgt auf " +
                   Num(previousId) + ".");
    }
    if (nextUid != 0 && e.Umsgid >= nextUid) {
      report.Error(what + " ist nicht kleiner als die nächste freie Nummer " + Num(nextUid) + ".");
    }
    previousId = e.Umsgid;
    highestId = std::max(highestId, e.Umsgid);
    // The map keeps the first message that names a frame. If messages 5 and 6 both point to 256, 6
    // is reported as sharing it with 5, and the frame is not examined a second time.
    if (!indexed.emplace(e.FrameOffset, e.Umsgid).second) {
      report.Error(what + " teilt den Rahmen bei " + Num(e.FrameOffset) + " mit Nachricht " +
                   Num(indexed[e.FrameOffset]) + ".");
      continue;
    }
    const Frame& f = check.FrameAt(e.FrameOffset);
    if (f.BeyondEnd) {
      report.Error(what + " zeigt auf " + Num(e.FrameOffset) + ", hinter das Ende der Rahmen.");
      continue;
    }
    if (!f.Readable) {
      report.Error(what + " zeigt auf " + Num(e.FrameOffset) + ", dort steht kein Rahmen.");
      continue;
    }
    if (f.Header.FrameType != kFrameMessage) {
      report.Error(what + " zeigt auf " + Num(e.FrameOffset) + ", dort steht ein freier Rahmen.");
      continue;
    }
    check.CheckExtent(e.FrameOffset, f.Header, "Der Rahmen von " + what);
    // The hash lets the personal search pass over others: it must be the
    // recipient's (0 once the message is received; bit 31 is a mark some
    // programs set).
    std::vector<uint8_t> header;
    // The message header follows the frame header, whose size comes from the base header. If it
    // cannot be read whole, the hash is left unchecked.
    if (e.NameHashValue != 0 &&
        data.Read(int64_t{e.FrameOffset} + check.FrameHeaderSize(), kMsgHeaderSize, &header,
                  &error) &&
        header.size() == kMsgHeaderSize) {
      MsgHeader m;
      std::copy(header.begin(), header.end(), m.Bytes.begin());
      if ((e.NameHashValue & 0x7FFFFFFF) != squish::NameHash(m.Text(kToName, kNameTextSize))) {
        report.Error(what + ": der Namens-Hash im Index ist nicht der des Empfängers.");
      }
    }
  }

  // The chains against the index.
  const std::vector<uint32_t> chain =
      check.Chain(base.U32(kBeginFrame), base.U32(kLastFrame), kFrameMessage, "Nachrichtenrahmen");
  const std::set<uint32_t> chained(chain.begin(), chain.end());
  // Entries that point to no frame or to a free one were reported in the loop above; the
  // conditions keep them from being reported again as missing from the chain.
  for (const auto& [frame, id] : indexed) {
    if (!chained.count(frame) && check.FrameAt(frame).Readable &&
        check.FrameAt(frame).Header.FrameType == kFrameMessage) {
      report.Error("Nachricht " + Num(id) + " (Rahmen bei " + Num(frame) +
                   ") fehlt in der Kette der Nachrichtenrahmen.");
    }
  }
  for (uint32_t frame : chain) {
    if (!indexed.count(frame)) {
      report.Error("Der Rahmen bei " + Num(frame) +
                   " steht in der Kette der Nachrichtenrahmen, aber im Index nicht.");
    }
  }
  const std::vector<uint32_t> free =
      check.Chain(base.U32(kFreeFrame), base.U32(kLastFreeFrame), kFrameFree, "freien Rahmen");
  for (uint32_t frame : free)
    check.CheckExtent(frame, check.FrameAt(frame).Header, "Der freie Rahmen");

  // Frames that share bytes.
  std::vector<uint32_t> all(chain);
  // Frames known only from the index join in, so a message that dropped out of the chain is still
  // tested for overlap.
  for (const auto& [frame, id] : indexed) {
    if (!chained.count(frame) && check.FrameAt(frame).Readable) all.push_back(frame);
  }
  all.insert(all.end(), free.begin(), free.end());
  std::sort(all.begin(), all.end());
  // An index entry may point to a frame that is also in the free chain. Left in twice, that frame
  // would seem to overlap itself.
  all.erase(std::unique(all.begin(), all.end()), all.end());
  // Once sorted, each frame is compared only with its next neighbour. One that reaches across
  // several others is reported against the first of them.
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    const uint64_t ends =
        uint64_t{all[i]} + check.FrameHeaderSize() + check.FrameAt(all[i]).Header.FrameLength;
    if (ends > all[i + 1]) {
      report.Error("Die Rahmen bei " + Num(all[i]) + " und " + Num(all[i + 1]) +
                   " überschneiden sich.");
    }
  }

  // The last-read pointers.
  CheckedFile lastRead;
  // The buffer of the index is reused here, so this has to come after the last use of the entries.
  // A last-read file that cannot be opened or read adds nothing to the report.
  if (lastRead.Open(LastReadFileName()) == 0 && lastRead.ReadAll(&bytes, &error)) {
    // Each user has four bytes at four times the user number. A file of 10 bytes holds users 0 and
    // 1, and the two bytes left over are passed by.
    for (size_t user = 0; (user + 1) * 4 <= bytes.size(); ++user) {
      const uint32_t id = GetU32(bytes.data() + user * 4);
      if (id > highestId) {
        report.Warning("Zuletzt gelesen (Benutzer " + Num(user) + ") ist Nachricht " + Num(id) +
                       ", die höchste ist " + Num(highestId) + ".");
      }
    }
  }
  return report;
}
