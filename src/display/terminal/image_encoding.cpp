#include "display/terminal/image_encoding.h"
#include <zlib.h>
#include <algorithm>
#include <cstring>
#include "pc/text_screen.h"
#include "display/terminal/escape_sequences.h"

namespace {
// Source span [first, last] of each output pixel along one axis.
struct Span {
    int nearest, first, last;
};

std::vector<Span> computeSpans(int source, int target) {
    std::vector<Span> out(static_cast<size_t>(target));
    for (int i = 0; i < target; ++i) {
        const int64_t lo = int64_t{i} * source / target;
        int64_t hi = (int64_t{i} + 1) * source / target - 1;
        if (hi < lo) hi = lo;
        const int64_t mid = (2 * int64_t{i} + 1) * source / (2 * int64_t{target});
        out[static_cast<size_t>(i)] = {static_cast<int>(mid), static_cast<int>(std::min(lo, mid)),
                                       static_cast<int>(std::max(hi, mid))};
    }
    return out;
}

// A terminal keeps its size from frame to frame: the spans along each axis
// (the frame's width or height as the source) are worked out once, and
// one axis never evicts the other's.
const std::vector<Span>& spans(int source, int target) {
    struct Kept {
        int source = -1, target = -1;
        std::vector<Span> spans;
    };
    thread_local Kept kept[2];
    Kept& k = kept[source == FrameWidth ? 0 : 1];
    if (k.source != source || k.target != target) k = {source, target, computeSpans(source, target)};
    return k.spans;
}

// Writes into a buffer with room made beforehand, so the hot loops of the
// sixel encoder need no capacity checks.
struct Writer {
    char* p;
    void put(char c) { *p++ = c; }
    void number(int n) {
        if (n < 10) {   // the usual counts and colour numbers
            *p++ = static_cast<char>('0' + n);
            return;
        }
        if (n < 100) {
            *p++ = static_cast<char>('0' + n / 10);
            *p++ = static_cast<char>('0' + n % 10);
            return;
        }
        char buf[12];
        int len = 0;
        do {
            buf[len++] = static_cast<char>('0' + n % 10);
            n /= 10;
        } while (n > 0);
        while (len > 0) *p++ = buf[--len];
    }
    // One sixel character repeated `count` times, run-length coded when shorter.
    void run(char sixel, int count) {
        if (count > 3) {
            *p++ = '!';
            number(count);
            *p++ = sixel;
        } else {
            while (count-- > 0) *p++ = sixel;
        }
    }
};

void appendBase64(std::string& out, const unsigned char* data, size_t size) {
    static const char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    size_t i = 0;
    for (; i + 2 < size; i += 3) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += Digits[v >> 18];
        out += Digits[(v >> 12) & 63];
        out += Digits[(v >> 6) & 63];
        out += Digits[v & 63];
    }
    if (i < size) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (i + 1 < size ? uint32_t{data[i + 1]} << 8 : 0);
        out += Digits[v >> 18];
        out += Digits[(v >> 12) & 63];
        out += i + 1 < size ? Digits[(v >> 6) & 63] : '=';
        out += '=';
    }
}

uint64_t word(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

uint8_t channel(int colour, int shift) { return static_cast<uint8_t>(PcPalette[colour] >> shift); }

// The high bit of each byte in which a and b differ.
uint64_t differingBytes(uint64_t a, uint64_t b) {
    constexpr uint64_t Low7 = 0x7f7f7f7f7f7f7f7full;
    const uint64_t d = a ^ b;
    return (((d & Low7) + Low7) | d) & ~Low7;
}

// The pixels a sixel band is encoded from: source rows `srcWidth` wide, each
// source column standing for weight[x] output columns (weights sum to the
// output width), and output row y showing source row rowOf[y]. An enlarged
// frame is encoded from the frame itself this way: its output is the output
// of the enlarged pixels, run lengths multiplied, at a fraction of the work.
struct SixelSource {
    const uint8_t* const* rows;   // rows[y] = the pixels of output row y
    int srcWidth;
    const int* weight;            // srcWidth entries
    const int* before;            // srcWidth + 1 entries: output columns before x
};

// The colour most pixels of a band have, by a full count. Each distinct
// row of the band counts as many times as the band repeats it.
int commonestColour(const SixelSource& s, const uint8_t* const* rows, const int* repeats, int distinct) {
    int64_t count[16] = {};
    for (int r = 0; r < distinct; ++r) {
        const uint8_t* row = rows[r];
        for (int x = 0; x < s.srcWidth; ++x) count[row[x] & 15] += int64_t{s.weight[x]} * repeats[r];
    }
    return static_cast<int>(std::max_element(count, count + 16) - count);
}

// A band's distinct rows (at most six), how often each repeats, and the
// sixel bits each covers.
struct Band {
    const uint8_t* rows[6];
    int repeats[6] = {}, masks[6] = {};
    int distinct = 0;
};

// Calls take(x) for each column x of `row` (width columns) whose pixel
// differs from that of `against`, or from `colour` where against is null;
// eight columns are compared at a time where eight remain.
template <class Take>
void forEachDifference(const uint8_t* __restrict row, const uint8_t* __restrict against, uint8_t colour, int width,
                       Take&& take) {
    const uint64_t colourWord = 0x0101010101010101ull * colour;
    int x = 0;
    for (; x + 8 <= width; x += 8)
        for (uint64_t d = differingBytes(word(row + x), against ? word(against + x) : colourWord); d != 0; d &= d - 1)
            take(x + __builtin_ctzll(d) / 8);
    for (; x < width; ++x)
        if (row[x] != (against ? against[x] : colour)) take(x);
}

// Per colour but `fill`: the sixel bits of each source column (bits, srcWidth
// per colour) and which columns have any (touched, a bit per column). Returns
// the colours with any, and in `other` the output pixels not in `fill`.
// A band's rows mostly repeat its first: every pixel of the first row is
// taken for the whole band, then only the pixels where a later row differs
// from the first are put right.
unsigned gatherBand(const SixelSource& s, const Band& band, int fill, uint8_t* __restrict bits,
                    uint64_t* __restrict touched, size_t touchedWords, int64_t& otherPixels) {
    // Locals only in the loops: a byte stored through `bits` could otherwise
    // be any variable in memory, to be read again after every store.
    const size_t w = static_cast<size_t>(s.srcWidth);
    const int* __restrict weight = s.weight;
    unsigned present = 0;
    auto paint = [bits, touched, w, touchedWords, &present](int c, int at, int bit) {
        bits[static_cast<size_t>(c) * w + static_cast<size_t>(at)] |= static_cast<uint8_t>(bit);
        touched[static_cast<size_t>(c) * touchedWords + static_cast<size_t>(at >> 6)] |= uint64_t{1} << (at & 63);
        present |= 1u << c;
    };
    int all = 0, rowsInBand = 0;
    for (int r = 0; r < band.distinct; ++r) {
        all |= band.masks[r];
        rowsInBand += band.repeats[r];
    }
    const uint8_t* __restrict first = band.rows[0];
    int64_t firstOther = 0;
    forEachDifference(first, nullptr, static_cast<uint8_t>(fill), s.srcWidth, [&](int at) {
        const int c = first[at] & 15;
        if (c == fill) return;
        paint(c, at, all);
        firstOther += weight[at];
    });
    int64_t other = firstOther * rowsInBand;
    for (int r = 1; r < band.distinct; ++r) {
        const uint8_t* __restrict row = band.rows[r];
        const int bit = band.masks[r];
        const int64_t repeats = band.repeats[r];
        forEachDifference(row, first, 0, s.srcWidth, [&](int at) {
            const int was = first[at] & 15, is = row[at] & 15;
            if (was == is) return;
            if (was != fill) {
                bits[static_cast<size_t>(was) * w + static_cast<size_t>(at)] &= static_cast<uint8_t>(~bit);
                other -= weight[at] * repeats;
            }
            if (is != fill) {
                paint(is, at, bit);
                other += weight[at] * repeats;
            }
        });
    }
    otherPixels = other;
    return present;
}

// Clears what gatherBand set for the colours in `present`.
void clearBand(unsigned present, size_t w, uint8_t* bits, uint64_t* touched, size_t touchedWords) {
    for (int c = 0; c < 16; ++c) {
        if (!(present >> c & 1)) continue;
        uint64_t* t = touched + static_cast<size_t>(c) * touchedWords;
        for (size_t k = 0; k < touchedWords; ++k) {
            for (uint64_t m = t[k]; m != 0; m &= m - 1)
                bits[static_cast<size_t>(c) * w + k * 64 + static_cast<size_t>(__builtin_ctzll(m))] = 0;
            t[k] = 0;
        }
    }
}

// P2 = 1: pixels a colour does not set keep what they have, so each band is
// first filled with its commonest colour and the others drawn over it.
std::string encodeSixelBands(const SixelSource& s, int width, int height) {
    const size_t w = static_cast<size_t>(s.srcWidth);

    // Room is made before each band for its worst case: every colour with
    // no run to code. The scratch space stays between calls, so frames after
    // the first cost no fresh memory; it starts small, as a real frame's
    // image is a small part of that worst case (the first frame of a
    // process is drawn at start-up).
    thread_local std::vector<char> scratch;
    thread_local std::vector<uint8_t> bits;
    const size_t bandWorst = 16 * (w + 16) + 2;
    scratch.resize(std::max(scratch.size(), (size_t{64} << 10) + bandWorst));
    thread_local std::vector<uint64_t> touched;
    const size_t touchedWords = (w + 63) / 64;
    bits.resize(std::max(bits.size(), 16 * w));
    touched.resize(std::max(touched.size(), 16 * touchedWords));
    Writer o{scratch.data()};
    auto makeRoom = [&] {
        const size_t used = static_cast<size_t>(o.p - scratch.data());
        if (scratch.size() - used < bandWorst + 8) {
            scratch.resize(2 * scratch.size() + bandWorst);
            o.p = scratch.data() + used;
        }
    };
    for (char c : std::string_view(esc::SixelStart)) o.put(c);
    for (char c : std::string_view("\"1;1;")) o.put(c);   // raster: square pixels
    o.number(width);
    o.put(';');
    o.number(height);
    for (int c = 0; c < 16; ++c) {
        o.put('#');
        o.number(c);
        o.put(';');
        o.put('2');
        for (int shift : {16, 8, 0}) {
            o.put(';');
            o.number((channel(c, shift) * 100 + 127) / 255);
        }
    }
    // Bands are mostly one colour, the same as the band before: when that
    // guess holds more than half the band's pixels it is the fill, found
    // without a count of its own.
    int fill = 0;
    uint8_t* const bitsOf = bits.data();
    uint64_t* const touchedOf = touched.data();
    for (int top = 0; top < height; top += 6) {
        makeRoom();
        const int bandRows = std::min(6, height - top);
        Band band;
        for (int r = 0; r < bandRows; ++r) {
            const uint8_t* row = s.rows[top + r];
            if (band.distinct == 0 || band.rows[band.distinct - 1] != row) band.rows[band.distinct++] = row;
            ++band.repeats[band.distinct - 1];
            band.masks[band.distinct - 1] |= 1 << r;
        }
        int64_t other = 0;
        unsigned present = gatherBand(s, band, fill, bitsOf, touchedOf, touchedWords, other);
        if (2 * (int64_t{bandRows} * width - other) <= int64_t{bandRows} * width) {
            // At most half: counted, and gathered again if another colour has more.
            const int commonest = commonestColour(s, band.rows, band.repeats, band.distinct);
            if (commonest != fill) {
                clearBand(present, w, bitsOf, touchedOf, touchedWords);
                fill = commonest;
                present = gatherBand(s, band, fill, bitsOf, touchedOf, touchedWords, other);
            }
        }
        o.put('#');
        o.number(fill);
        o.run(static_cast<char>(63 + (1 << bandRows) - 1), width);
        for (int c = 0; c < 16; ++c) {
            if (!(present >> c & 1)) continue;
            o.put('$');
            o.put('#');
            o.number(c);
            uint8_t* b = bitsOf + static_cast<size_t>(c) * w;
            uint64_t* t = touchedOf + static_cast<size_t>(c) * touchedWords;
            // Columns without bits are '?' and columns with bits never are,
            // so runs are found from the columns with bits alone. Equal
            // neighbours merge into one run, so a run over source columns is
            // the run over the output columns they stand for.
            char run = '?';
            int n = 0, next = 0;   // next: the first column not yet coded
            for (size_t k = 0; k < touchedWords; ++k) {
                for (uint64_t m = t[k]; m != 0; m &= m - 1) {
                    const int x = static_cast<int>(k * 64) + __builtin_ctzll(m);
                    if (x > next) {
                        if (run != '?') {
                            o.run(run, n);
                            run = '?';
                            n = 0;
                        }
                        n += s.before[x] - s.before[next];
                    }
                    const char sixel = static_cast<char>(63 + b[x]);
                    b[x] = 0;   // clean for the next band
                    if (sixel == run) {
                        n += s.weight[x];
                    } else {
                        o.run(run, n);
                        run = sixel;
                        n = s.weight[x];
                    }
                    next = x + 1;
                }
                t[k] = 0;
            }
            o.run(run, n);
        }
        if (top + 6 < height) o.put('-');
    }
    for (char c : std::string_view(esc::StringEnd)) o.put(c);
    return std::string(scratch.data(), static_cast<size_t>(o.p - scratch.data()));
}

}  // namespace

namespace {
// Rows firstRow .. endRow - 1 of the frame scaled to width x height, as
// pointers into `store`: rows that come out the same share one. The store
// only grows, so frames after the first cost no fresh memory.
void scaleFrameRows(const Framebuffer& frame, int width, int height, size_t firstRow, size_t endRow,
                    std::vector<uint8_t>& store, std::vector<const uint8_t*>& out) {
    const std::vector<Span> &cols = spans(FrameWidth, width), &rows = spans(FrameHeight, height);
    const size_t w = static_cast<size_t>(width);
    store.resize(std::max(store.size(), w * (endRow - firstRow)));
    out.assign(endRow - firstRow, nullptr);
    uint8_t* free = store.data();
    auto newRow = [&](size_t y) {
        uint8_t* p = free;
        free += w;
        out[y - firstRow] = p;
        return p;
    };
    const bool merging = width < FrameWidth || height < FrameHeight;
    auto atMostTwo = [](const std::vector<Span>& all) {
        return std::all_of(all.begin(), all.end(), [](const Span& s) { return s.last - s.first <= 1; });
    };
    if (merging && atMostTwo(cols) && atMostTwo(rows)) {
        // Blocks of at most 2 x 2 pixels (a terminal at least half the
        // frame's size): the first drawn pixel in reading order is the first
        // non-zero of four, the same pixels repeated where a block is
        // narrower or lower.
        auto orElse = [](uint8_t v, uint8_t next) { return static_cast<uint8_t>(v | (next & (v == 0 ? 0xFF : 0))); };
        // Output columns [from[k], to[k]) read source word k (columns 8k .. 8k + 7).
        constexpr int Words = FrameWidth / 8;
        int from[Words], to[Words];
        for (int k = 0, o = 0; k < Words; ++k) {
            while (o < width && cols[static_cast<size_t>(o)].last < 8 * k) ++o;
            from[k] = o;
            int e = o;
            while (e < width && cols[static_cast<size_t>(e)].first <= 8 * k + 7) ++e;
            to[k] = e;
        }
        // A row is mostly the row above it: where the source rows of two
        // output rows of one shape agree, so do the output rows. The shapes:
        // one source row, or two with the nearest pixel in the top or the
        // bottom one; each keeps the last output row made in it.
        struct Earlier {
            const uint8_t *top = nullptr, *bottom = nullptr;
            const uint8_t* out = nullptr;
        } earlier[3];
        for (size_t y = firstRow; y < endRow; ++y) {
            const uint8_t* top = frame.pixels[rows[y].first];
            const uint8_t* bottom = frame.pixels[rows[y].last];
            const bool nearestTop = rows[y].nearest == rows[y].first;
            const uint8_t* nearestRow = nearestTop ? top : bottom;
            uint8_t* p = nullptr;
            // Without branches: drawn and background pixels mix too finely
            // for a guess to pay.
            auto compute = [&](int o0, int o1) {
                for (int o = o0; o < o1; ++o) {
                    const Span& c = cols[static_cast<size_t>(o)];
                    uint8_t v = nearestRow[c.nearest];
                    v = orElse(v, top[c.first]);
                    v = orElse(v, top[c.last]);
                    v = orElse(v, bottom[c.first]);
                    v = orElse(v, bottom[c.last]);
                    p[o] = v;
                }
            };
            Earlier& e = earlier[top == bottom ? 0 : nearestTop ? 1 : 2];
            if (e.out == nullptr) {
                p = newRow(y);
                compute(0, width);
            } else {
                int a = 0, b = 0;   // output columns still to compute
                for (int k = 0; k < Words; ++k) {
                    const uint64_t d =
                        (word(top + 8 * k) ^ word(e.top + 8 * k)) | (word(bottom + 8 * k) ^ word(e.bottom + 8 * k));
                    if (d == 0) continue;
                    if (p == nullptr) {
                        p = newRow(y);
                        std::memcpy(p, e.out, w);
                    }
                    if (from[k] > b) {
                        compute(a, b);
                        a = from[k];
                    }
                    b = std::max(b, to[k]);
                }
                if (p == nullptr) {
                    out[y - firstRow] = e.out;
                    continue;
                }
                compute(a, b);
            }
            e = {top, bottom, p};
        }
        return;
    }
    for (size_t y = firstRow; y < endRow; ++y) {
        const Span& r = rows[y];
        if (y > firstRow && !merging && r.nearest == rows[y - 1].nearest) {
            out[y - firstRow] = out[y - firstRow - 1];   // an enlarged row repeats the one above
            continue;
        }
        uint8_t* p = newRow(y);
        const uint8_t* nearestRow = frame.pixels[r.nearest];
        if (!merging) {
            for (const Span& c : cols) *p++ = nearestRow[c.nearest];
            continue;
        }
        // A merged block shows a drawn pixel rather than the background: the
        // first one in reading order when its nearest pixel is background.
        // Most blocks are all background, which drawnBefore tells at a
        // glance: drawnBefore[x] counts the columns left of x with a drawn
        // pixel in any of the block's rows.
        uint8_t drawn[FrameWidth];
        std::memcpy(drawn, frame.pixels[r.first], sizeof drawn);
        for (int sy = r.first + 1; sy <= r.last; ++sy)
            for (int x = 0; x < FrameWidth; x += 8) {
                const uint64_t merged = word(drawn + x) | word(frame.pixels[sy] + x);
                std::memcpy(drawn + x, &merged, sizeof merged);
            }
        int drawnBefore[FrameWidth + 1];
        drawnBefore[0] = 0;
        for (int x = 0; x < FrameWidth; ++x) drawnBefore[x + 1] = drawnBefore[x] + (drawn[x] != 0);
        for (const Span& c : cols) {
            uint8_t v = nearestRow[c.nearest];
            if (v == 0 && drawnBefore[c.last + 1] != drawnBefore[c.first]) {
                for (int sy = r.first; v == 0 && sy <= r.last; ++sy)
                    for (int sx = c.first; v == 0 && sx <= c.last; ++sx) v = frame.pixels[sy][sx];
            }
            *p++ = v;
        }
    }
}

// Sixel of the image whose rows `rows` points to, each `width` pixels.
std::string encodeSixelOfRows(const std::vector<const uint8_t*>& rows, int width) {
    const size_t w = static_cast<size_t>(width);
    thread_local std::vector<int> weight, before;
    weight.assign(w, 1);
    before.resize(w + 1);
    for (size_t x = 0; x <= w; ++x) before[x] = static_cast<int>(x);
    return encodeSixelBands({rows.data(), width, weight.data(), before.data()}, width, static_cast<int>(rows.size()));
}
}  // namespace

std::vector<uint8_t> scaleFrame(const Framebuffer& frame, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint8_t> store;
    std::vector<const uint8_t*> rows;
    scaleFrameRows(frame, width, height, 0, static_cast<size_t>(height), store, rows);
    std::vector<uint8_t> out;
    out.reserve(static_cast<size_t>(width) * rows.size());
    for (const uint8_t* row : rows) out.insert(out.end(), row, row + width);
    return out;
}

std::string encodeSixelPixels(const uint8_t* pixels, int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<const uint8_t*> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = pixels + y * static_cast<size_t>(width);
    return encodeSixelOfRows(rows, width);
}

std::string encodeSixel(const Framebuffer& frame, int width, int height) {
    return encodeSixelRows(frame, width, height, 0, height);
}

std::string encodeSixelRows(const Framebuffer& frame, int width, int height, int firstRow, int rowCount) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    firstRow = std::clamp(firstRow, 0, height - 1);
    rowCount = std::clamp(rowCount, 1, height - firstRow);
    if (width < FrameWidth || height < FrameHeight) {
        // Only the rows sent are scaled.
        thread_local std::vector<uint8_t> store;
        std::vector<const uint8_t*> rows;
        scaleFrameRows(frame, width, height, static_cast<size_t>(firstRow), static_cast<size_t>(firstRow + rowCount),
                       store, rows);
        return encodeSixelOfRows(rows, width);
    }
    // Enlarged (or the same size): every output pixel repeats its nearest
    // frame pixel, so the frame's columns and rows stand for the output's.
    const std::vector<Span> &cols = spans(FrameWidth, width), &rowSpans = spans(FrameHeight, height);
    int weight[FrameWidth] = {}, before[FrameWidth + 1] = {};
    for (const Span& c : cols) ++weight[c.nearest];
    for (int x = 0; x < FrameWidth; ++x) before[x + 1] = before[x] + weight[x];
    std::vector<const uint8_t*> rows(static_cast<size_t>(rowCount));
    for (size_t y = 0; y < rows.size(); ++y)
        rows[y] = frame.pixels[rowSpans[static_cast<size_t>(firstRow) + y].nearest];
    return encodeSixelBands({rows.data(), FrameWidth, weight, before}, width, rowCount);
}

void changedImageRows(const bool* frameRowChanged, int height, std::vector<bool>& changed) {
    height = std::max(height, 1);
    changed.assign(static_cast<size_t>(height), false);
    const std::vector<Span>& rows = spans(FrameHeight, height);
    for (size_t y = 0; y < rows.size(); ++y)
        for (int r = rows[y].first; r <= rows[y].last && !changed[y]; ++r) changed[y] = frameRowChanged[r];
}

namespace {
void putBigEndian(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}

void putChunk(std::vector<unsigned char>& out, const char* type, const unsigned char* data, size_t size) {
    putBigEndian(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    putBigEndian(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}

// The frame as a PNG of 4-bit palette indices: the palette holds the PC
// colours exactly, and a pixel is half a byte, so deflating it costs a sixth
// of deflating RGB. Each row is stored as its difference to the row above,
// which turns the many repeated rows into zeros. The stream and the buffers
// stay between frames: a frame costs no fresh memory.
struct KittyPng {
    static constexpr size_t RowBytes = FrameWidth / 2 + 1;   // filter byte and pixels
    z_stream stream{};
    bool ready = false;
    std::vector<unsigned char> rows, packed, png;

    KittyPng() {
        ready = deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15, 9, Z_DEFAULT_STRATEGY) == Z_OK;
        rows.resize(RowBytes * FrameHeight);
        packed.resize(deflateBound(&stream, static_cast<uLong>(rows.size())));
    }
    ~KittyPng() {
        if (ready) deflateEnd(&stream);
    }
    KittyPng(const KittyPng&) = delete;
    KittyPng& operator=(const KittyPng&) = delete;

    bool encode(const Framebuffer& frame) {
        if (!ready) return false;
        // Eight pixels at a time: their four bytes of pixel pairs, less the
        // same bytes of the row above, byte by byte modulo 256.
        uint32_t previous[FrameWidth / 8] = {};
        for (int y = 0; y < FrameHeight; ++y) {
            unsigned char* out = rows.data() + static_cast<size_t>(y) * RowBytes;
            const uint8_t* in = frame.pixels[y];
            *out++ = 2;   // PNG's "up" filter
            for (int x = 0; x < FrameWidth; x += 8) {
                const uint64_t v = word(in + x) & 0x0f0f0f0f0f0f0f0full;
                uint64_t t = ((v << 4) | (v >> 8)) & 0x00ff00ff00ff00ffull;   // even bytes: p[2k] << 4 | p[2k+1]
                t = (t | (t >> 8)) & 0x0000ffff0000ffffull;
                t = (t | (t >> 16)) & 0x00000000ffffffffull;
                const auto pairs = static_cast<uint32_t>(t);
                const uint32_t above = previous[x / 8];
                previous[x / 8] = pairs;
                constexpr uint32_t High = 0x80808080u;
                const uint32_t difference = ((pairs | High) - (above & ~High)) ^ ((pairs ^ ~above) & High);
                std::memcpy(out + x / 2, &difference, sizeof difference);
            }
        }
        deflateReset(&stream);
        stream.next_in = rows.data();
        stream.avail_in = static_cast<uInt>(rows.size());
        stream.next_out = packed.data();
        stream.avail_out = static_cast<uInt>(packed.size());
        if (deflate(&stream, Z_FINISH) != Z_STREAM_END) return false;

        png.clear();
        static const unsigned char Signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        png.insert(png.end(), Signature, Signature + sizeof Signature);
        // 640 x 480, 4 bits per pixel, palette colours, no interlace.
        const unsigned char header[] = {0, 0, FrameWidth >> 8, FrameWidth & 255, 0, 0, FrameHeight >> 8,
                                        FrameHeight & 255, 4, 3, 0, 0, 0};
        putChunk(png, "IHDR", header, sizeof header);
        unsigned char palette[16 * 3];
        for (int c = 0; c < 16; ++c)
            for (int k = 0; k < 3; ++k) palette[3 * c + k] = channel(c, 16 - 8 * k);
        putChunk(png, "PLTE", palette, sizeof palette);
        putChunk(png, "IDAT", packed.data(), stream.total_out);
        putChunk(png, "IEND", nullptr, 0);
        return true;
    }
};
}  // namespace

std::string encodeKitty(const Framebuffer& frame, int id, int columns, int rows) {
    thread_local KittyPng png;
    if (!png.encode(frame)) return {};
    thread_local std::string payload;
    payload.clear();
    appendBase64(payload, png.png.data(), png.png.size());

    // The same image and placement ids replace the earlier picture in place;
    // the terminal scales the 640 x 480 image into columns x rows cells.
    // q=2 keeps the terminal from answering, C=1 leaves the cursor alone.
    std::string out;
    out.reserve(payload.size() + payload.size() / 4096 * 16 + 128);
    constexpr size_t Chunk = 4096;
    for (size_t at = 0; at < payload.size(); at += Chunk) {
        const bool more = at + Chunk < payload.size();
        out += esc::KittyStart;
        if (at == 0) {
            out += "a=T,f=100,i=";
            out += std::to_string(std::max(id, 1));
            out += ",p=1,c=";
            out += std::to_string(std::max(columns, 1));
            out += ",r=";
            out += std::to_string(std::max(rows, 1));
            out += ",C=1,q=2,";
        }
        out += more ? "m=1;" : "m=0;";
        out.append(payload, at, std::min(Chunk, payload.size() - at));
        out += esc::StringEnd;
    }
    return out;
}

