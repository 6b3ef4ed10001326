/*
 * Recovers three-text rows from the raw bytes of an SQLite file by visiting its pages in number
 * order instead of walking the tree. File answers questions about the layout, payload joins a
 * cell's bytes across overflow pages, and record splits them into a row. Sizes, offsets and page
 * links may be damaged, so each is checked before use, and a bad cell or page costs only itself.
 * Rows come out in page order, and repeated keys are not merged.
 */
#include "platform/store/PageScan.h"

#include <cstdint>
#include <cstring>
#include <optional>
#include <set>

namespace plat {

namespace {

// A table made WITHOUT ROWID is stored as an index tree, so its rows are on these page types and
// not on table leaves.
constexpr std::uint8_t kInteriorIndex = 0x02, kLeafIndex = 0x0A;

// A missing or implausible header does not stop the scan: the page size then stays at 4096 and the
// text is taken as UTF-8.
class File {
 public:
  explicit File(std::string_view bytes) : b_(bytes) {
    if (bytes.size() >= 100 && std::memcmp(bytes.data(), "SQLite format 3", 16) == 0) {
      std::size_t size = be(16, 2);
      // 65536 does not fit in the two-byte field, so the format writes it as 1.
      if (size == 1) size = 65536;
      if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) {
        pageSize_ = size;
        // Byte 20 is the number of bytes reserved at the end of each page, where no cell data may
        // lie.
        usable_ = size - static_cast<std::uint8_t>(bytes[20]);
        header_ = true;
      }
    }
  }

  std::size_t pageSize() const { return pageSize_; }
  std::size_t usable() const { return usable_; }
  std::size_t pages() const { return b_.size() / pageSize_; }
  bool header() const { return header_; }
  bool utf8() const { return !header_ || be(56, 4) == 1 || be(56, 4) == 0; }

  // Big-endian unsigned of n bytes at an offset of the file; 0 beyond its end.
  std::uint64_t be(std::size_t at, std::size_t n) const {
    if (at + n > b_.size()) return 0;
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = (v << 8) | static_cast<std::uint8_t>(b_[at + i]);
    return v;
  }
  std::string_view page(std::uint64_t number) const {
    if (number < 1 || number > pages()) return {};
    return b_.substr((number - 1) * pageSize_, pageSize_);
  }

  // The pages of the free list: trunks and the leaves they name.
  std::set<std::uint64_t> freePages() const {
    std::set<std::uint64_t> out;
    if (!header_) return out;
    std::uint64_t trunk = be(32, 4);
    // A page already in the set ends the walk, so a chain of trunks that loops cannot run forever.
    while (trunk >= 1 && trunk <= pages() && out.insert(trunk).second) {
      std::size_t at = (trunk - 1) * pageSize_;
      std::uint64_t n = be(at + 4, 4);
      // The count is not relied on alone: with 4096 usable bytes at most 1022 leaf numbers fit
      // after the first 8.
      for (std::uint64_t i = 0; i < n && 8 + 4 * (i + 1) <= usable_; ++i) out.insert(be(at + 8 + 4 * i, 4));
      trunk = be(at, 4);
    }
    return out;
  }

 private:
  std::string_view b_;
  std::size_t pageSize_ = 4096;
  std::size_t usable_ = 4096;
  bool header_ = false;
};

// Seven bits a byte, high bit meaning more follow, and a ninth byte giving all eight: 0x81 0x00 is
// 128. Moves `at` past what it read.
std::optional<std::uint64_t> varint(std::string_view s, std::size_t& at) {
  std::uint64_t v = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= s.size()) return std::nullopt;
    auto c = static_cast<std::uint8_t>(s[at++]);
    if (i == 8) return (v << 8) | c;
    v = (v << 7) | (c & 0x7F);
    if (!(c & 0x80)) return v;
  }
  return v;
}

// The payload of a cell whose size varint starts at `at`: the local part, then the overflow chain.
std::optional<std::string> payload(const File& f, std::string_view page, std::size_t at) {
  auto size = varint(page, at);
  const std::size_t u = f.usable();
  // The cap of 16 MiB keeps a damaged size from asking for a huge string.
  if (!size || *size > (1u << 24)) return std::nullopt;
  const std::size_t p = static_cast<std::size_t>(*size);
  // x is the most a cell keeps on its own page and m the least once it spills. With 4096 usable
  // bytes they are 1002 and 489: a payload of 5000 gives k = 489 + 4511 % 4092 = 908, which fits,
  // and the other 4092 fill one overflow page. A payload of 2000 gives k = 2000, too much, so 489
  // stay.
  const std::size_t x = (u - 12) * 64 / 255 - 23, m = (u - 12) * 32 / 255 - 23;
  std::size_t local = p;
  if (p > x) {
    std::size_t k = m + (p - m) % (u - 4);
    local = k <= x ? k : m;
  }
  if (at + local > u) return std::nullopt;
  std::string out(page.substr(at, local));
  if (local == p) return out;
  if (at + local + 4 > u) return std::nullopt;
  std::uint64_t next = 0;
  for (std::size_t i = 0; i < 4; ++i) next = (next << 8) | static_cast<std::uint8_t>(page[at + local + i]);
  std::set<std::uint64_t> seen;
  while (out.size() < p) {
    std::string_view o = f.page(next);
    // A link to page 0, past the end or back to a page already used drops the whole cell, not just
    // its tail.
    if (o.empty() || !seen.insert(next).second) return std::nullopt;
    std::size_t take = std::min(p - out.size(), u - 4);
    out.append(o.substr(4, take));
    next = 0;
    for (std::size_t i = 0; i < 4; ++i) next = (next << 8) | static_cast<std::uint8_t>(o[i]);
  }
  return out;
}

// A record of exactly three texts: (store, key, value).
std::optional<StoredRow> record(std::string_view r) {
  std::size_t at = 0;
  auto headerSize = varint(r, at);
  if (!headerSize || *headerSize > r.size()) return std::nullopt;
  std::vector<std::size_t> lengths;
  while (at < *headerSize) {
    auto type = varint(r, at);
    // Text has odd type codes from 13 up, with length (type - 13) / 2, so 23 means 5 bytes.
    // Numbers, nulls, blobs and a fourth column are refused.
    if (!type || *type < 13 || *type % 2 == 0 || lengths.size() == 3) return std::nullopt;
    lengths.push_back(static_cast<std::size_t>((*type - 13) / 2));
  }
  if (at != *headerSize || lengths.size() != 3) return std::nullopt;
  std::size_t body = at;
  // The three texts must fill the record exactly, which weeds out bytes that only look like a row.
  if (body + lengths[0] + lengths[1] + lengths[2] != r.size()) return std::nullopt;
  StoredRow row;
  row.store = r.substr(body, lengths[0]);
  row.key = r.substr(body + lengths[0], lengths[1]);
  row.value = r.substr(body + lengths[0] + lengths[1], lengths[2]);
  return row;
}

}  // namespace

std::vector<StoredRow> scanLeafPages(std::string_view bytes) {
  std::vector<StoredRow> out;
  File f(bytes);
  if (!f.utf8() || f.usable() < 480) return out;
  // Freed pages can still hold old rows, which would otherwise come back as live ones.
  const std::set<std::uint64_t> free = f.freePages();
  for (std::uint64_t n = 1; n <= f.pages(); ++n) {
    if (free.count(n)) continue;
    std::string_view page = f.page(n);
    // Page 1 begins with the 100-byte file header, but cell offsets still count from the start of
    // the page.
    const std::size_t h = n == 1 ? 100 : 0;
    const auto type = static_cast<std::uint8_t>(page[h]);
    // Interior pages of an index tree hold rows too, after the child page number of each cell.
    if (type != kLeafIndex && type != kInteriorIndex) continue;
    const std::size_t headerSize = type == kLeafIndex ? 8 : 12, skip = type == kLeafIndex ? 0 : 4;
    const std::size_t cells = (static_cast<std::uint8_t>(page[h + 3]) << 8) | static_cast<std::uint8_t>(page[h + 4]);
    if (h + headerSize + 2 * cells > f.usable()) continue;
    for (std::size_t i = 0; i < cells; ++i) {
      const std::size_t ptr = h + headerSize + 2 * i;
      const std::size_t cell =
          (static_cast<std::uint8_t>(page[ptr]) << 8) | static_cast<std::uint8_t>(page[ptr + 1]);
      // A cell cannot start inside the page header or the pointer list, nor past the usable bytes.
      if (cell < h + headerSize + 2 * cells || cell + skip >= f.usable()) continue;
      auto p = payload(f, page.substr(0, f.usable()), cell + skip);
      if (!p) continue;
      if (auto row = record(*p)) out.push_back(std::move(*row));
    }
  }
  return out;
}

}  // namespace plat
