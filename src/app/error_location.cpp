#include "app/error_location.h"

#include <algorithm>

#include "schema/json_errors.h"
#include "unicode/unicode.h"

namespace tarnwick::app {
namespace {

constexpr std::string_view kInvalidCharacter = "invalid character ";
constexpr std::string_view kDuplicate = "duplicate JSON property ";
constexpr std::string_view kAfterValue = "unexpected content after the JSON value";
constexpr std::string_view kEllipsis = "\u2026";

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Bytes [Begin, End) of the sample.
struct ByteRange {
    size_t Begin = 0;
    size_t End = 0;
};

// The whole UTF-8 character around the byte at pos (a stray byte alone).
ByteRange characterAt(std::string_view sample, size_t pos) {
    if (pos >= sample.size()) return {sample.size(), sample.size()};
    size_t begin = pos;
    for (int back = 0; back < 3 && begin > 0 && isContinuation(sample[begin]); ++back) --begin;
    unicode::Rune rune = unicode::decode(sample, begin);
    if (!rune.valid || begin + rune.length <= pos) return {pos, pos + 1};
    return {begin, begin + rune.length};
}

// The string that ends with the quote at close: back to its opening quote,
// one that no odd run of backslashes escapes.
ByteRange quotedEndingAt(std::string_view sample, size_t close) {
    for (size_t i = close; i-- > 0;) {
        if (sample[i] != '"') continue;
        size_t slashes = 0;
        while (slashes < i && sample[i - 1 - slashes] == '\\') ++slashes;
        if (slashes % 2 == 0) return {i, close + 1};
    }
    return {close, close + 1};
}

// The reader's offset for a failure found after a whole token (a duplicate
// member name, content after the value) lies past that token, possibly past
// blanks and a colon too: the token that ends before it.
ByteRange tokenEndingBefore(std::string_view sample, size_t pos, bool skipColon) {
    size_t end = pos;
    while (end > 0 && (isBlank(sample[end - 1]) || (skipColon && sample[end - 1] == ':'))) --end;
    if (end == 0) return characterAt(sample, pos);
    if (sample[end - 1] == '"') return quotedEndingAt(sample, end - 1);
    auto inWord = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-' ||
               c == '+' || c == '.';
    };
    size_t begin = end;
    while (begin > 0 && inWord(sample[begin - 1])) --begin;
    if (begin == end) return characterAt(sample, end - 1);
    return {begin, end};
}

// "invalid character 'x' ..." names the offending byte. A failure found at
// the byte carries its offset, one found after it (inside a literal, a
// number) carries the next offset, so the byte named is the one to show.
ByteRange invalidCharacter(std::string_view sample, size_t pos, std::string_view message) {
    auto names = [&](size_t at) {
        return at < sample.size() &&
               startsWith(message.substr(kInvalidCharacter.size()), schema::characterForm(sample[at]));
    };
    if (names(pos)) return characterAt(sample, pos);
    if (pos > 0 && names(pos - 1)) return characterAt(sample, pos - 1);
    return characterAt(sample, pos);
}

std::optional<ByteRange> offendingBytes(std::string_view sample, const Error& err) {
    const ParseError* parse = err.parse();
    if (parse == nullptr) return std::nullopt;
    size_t pos = size_t(std::clamp<int64_t>(parse->Offset, 0, int64_t(sample.size())));
    const std::string& message = parse->Message;
    if (startsWith(message, kInvalidCharacter)) return invalidCharacter(sample, pos, message);
    if (startsWith(message, kDuplicate)) return tokenEndingBefore(sample, pos, /*skipColon=*/true);
    if (startsWith(message, kAfterValue)) return tokenEndingBefore(sample, pos, /*skipColon=*/false);
    // "EOF" marks where more was expected; "unexpected EOF" the quote that
    // opened the unfinished string.
    if (message == "EOF") return ByteRange{pos, pos};
    return characterAt(sample, pos);
}

// UTF-16 code units of bytes [from, to): one per character below U+10000
// and per byte that is not valid UTF-8 (the page sees U+FFFD there), two for
// a character above.
int64_t utf16Units(std::string_view sample, size_t from, size_t to) {
    int64_t units = 0;
    size_t i = from;
    while (i < to) {
        unsigned char c = static_cast<unsigned char>(sample[i]);
        if (c < 0x80) {
            ++units;
            ++i;
            continue;
        }
        unicode::Rune rune = unicode::decode(sample, i);
        units += rune.cp > 0xFFFF ? 2 : 1;
        i += rune.length;
    }
    return units;
}

size_t lineStart(std::string_view sample, size_t pos) {
    size_t nl = pos == 0 ? std::string_view::npos : sample.rfind('\n', pos - 1);
    return nl == std::string_view::npos ? 0 : nl + 1;
}

size_t lineEnd(std::string_view sample, size_t pos) {
    size_t nl = sample.find('\n', pos);
    return nl == std::string_view::npos ? sample.size() : nl;
}

// Moves pos back to the first byte of the UTF-8 character it falls in.
size_t characterStart(std::string_view sample, size_t pos, size_t floor) {
    while (pos > floor && pos < sample.size() && isContinuation(sample[pos])) --pos;
    return pos;
}

// Appends bytes [from, to), replacing what is not valid UTF-8, so the
// excerpt can travel as JSON text whatever the sample holds.
void appendClean(std::string& out, std::string_view sample, size_t from, size_t to) {
    for (size_t i = from; i < to;) {
        unicode::Rune rune = unicode::decode(sample, i);
        if (rune.valid) {
            out.append(sample.substr(i, rune.length));
        } else {
            unicode::appendUtf8(out, unicode::kReplacement);
        }
        i += std::max<size_t>(rune.length, 1);
    }
}

}  // namespace

std::optional<TextSpan> locateError(std::string_view sample, const Error& err) {
    std::optional<ByteRange> bytes = offendingBytes(sample, err);
    if (!bytes) return std::nullopt;
    int64_t start = utf16Units(sample, 0, bytes->Begin);
    return TextSpan{start, start + utf16Units(sample, bytes->Begin, bytes->End)};
}

std::optional<ErrorExcerpt> excerptAroundError(std::string_view sample, const Error& err, int contextLines,
                                               size_t maxLineBytes) {
    std::optional<ByteRange> bytes = offendingBytes(sample, err);
    if (!bytes) return std::nullopt;
    const size_t errorLine = lineStart(sample, bytes->Begin);
    // The reader counted the line of its offset, which lies past the
    // offending bytes (and past a line feed) for some failures.
    const size_t offset = size_t(std::clamp<int64_t>(err.parse()->Offset, 0, int64_t(sample.size())));
    int64_t firstLine = err.parse()->Line - std::count(sample.begin() + int64_t(bytes->Begin),
                                                       sample.begin() + int64_t(std::max(offset, bytes->Begin)), '\n');
    size_t first = errorLine;
    for (int i = 0; i < contextLines && first > 0; ++i) {
        first = lineStart(sample, first - 1);
        --firstLine;
    }
    ErrorExcerpt excerpt;
    excerpt.FirstLine = firstLine;
    size_t at = first;
    int after = -1;  // lines shown after the failure's line
    while (after < contextLines) {
        size_t end = lineEnd(sample, at);
        size_t from = at;
        size_t to = end;
        if (at == errorLine) {
            // Centred on the failure, so a minified sample shows its place.
            size_t half = maxLineBytes / 2;
            from = bytes->Begin > at + half ? characterStart(sample, bytes->Begin - half, at) : at;
            to = std::max(bytes->End, from) + half < end ? characterStart(sample, std::max(bytes->End, from) + half, from)
                                                         : end;
        } else if (end - at > maxLineBytes) {
            to = characterStart(sample, at + maxLineBytes, at);
        }
        if (from > at) excerpt.Text += kEllipsis;
        if (at == errorLine) {
            appendClean(excerpt.Text, sample, from, bytes->Begin);
            excerpt.Span.Start = utf16Units(excerpt.Text, 0, excerpt.Text.size());
            excerpt.Span.End = excerpt.Span.Start + utf16Units(sample, bytes->Begin, std::min(bytes->End, to));
            appendClean(excerpt.Text, sample, bytes->Begin, to);
            after = 0;
        } else {
            appendClean(excerpt.Text, sample, from, to);
            if (after >= 0) ++after;
        }
        if (to < end) excerpt.Text += kEllipsis;
        if (end >= sample.size()) break;
        if (after < contextLines) excerpt.Text += '\n';
        at = end + 1;
    }
    return excerpt;
}

}  // namespace tarnwick::app
