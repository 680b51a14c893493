#include "builtins/text/packing.h"

#include "builtins/text/lzw.h"
#include "core/runtime.h"
#include "core/value/budget.h"

namespace dv {
namespace {

constexpr std::string_view kSignature = "\xEF\xEF";
constexpr size_t kHeaderLength = 3;

constexpr char kEscape = '\xEF';
constexpr std::string_view kUnstorable{"\x00\x1A", 2};
constexpr std::string_view kUnstorableCodes = "\x01\x02";

constexpr char kRunMark = '\xF4';
constexpr size_t kTripleLength = 3;
constexpr size_t kLongestRun = 255;

std::string run_length_encode(std::string_view text) {
  std::string payload;
  while (!text.empty()) {
    const char byte = text.front();
    const std::string_view window = text.substr(0, kLongestRun);
    const size_t run = std::min(window.find_first_not_of(byte), window.size());
    if (run > kTripleLength || byte == kRunMark) {
      payload += {kRunMark, static_cast<char>(run), byte};
    } else {
      payload.append(run, byte);
    }
    text.remove_prefix(run);
  }
  return payload;
}

// Each item in turn: the count of bytes that it stands for, and the byte.
template <class Take>
void read_items(std::string_view payload, Take take) {
  while (!payload.empty()) {
    const bool triple = payload.front() == kRunMark && payload.size() >= kTripleLength;
    take(triple ? static_cast<uint8_t>(payload[1]) : size_t{1}, payload[triple ? 2 : 0]);
    payload.remove_prefix(triple ? kTripleLength : 1);
  }
}

std::optional<size_t> run_length_decoded_length(std::string_view payload) {
  size_t length = 0;
  read_items(payload, [&](size_t count, char) { length += count; });
  return length;
}

bool run_length_decode(std::string_view payload, std::span<char> text) {
  size_t written = 0;
  read_items(payload, [&](size_t count, char byte) {
    count = std::min(count, text.size() - written);
    std::fill_n(text.data() + written, count, byte);
    written += count;
  });
  return written == text.size();
}

// The partner in `to` of a byte of `from`; any other byte stands for itself.
char translated(char byte, std::string_view from, std::string_view to) {
  const size_t at = from.find(byte);
  return at == std::string_view::npos ? byte : to[at];
}

std::string escaped(std::string_view payload) {
  std::string result;
  for (char byte : payload) {
    const char code = translated(byte, kUnstorable, kUnstorableCodes);
    if (code != byte || byte == kEscape) result += kEscape;
    result += code;
  }
  return result;
}

std::string unescaped(std::string_view payload) {
  std::string result;
  for (size_t i = 0; i < payload.size(); ++i) {
    const bool pair = payload[i] == kEscape && i + 1 < payload.size();
    result += pair ? translated(payload[++i], kUnstorableCodes, kUnstorable) : payload[i];
  }
  return result;
}

struct Codec {
  char plain_method, escaped_method;  // the header's third byte
  std::string (*encode)(std::string_view text);
  bool (*decode)(std::string_view payload, std::span<char> text);
  std::optional<size_t> (*decoded_length)(std::string_view payload);
};

// In the order of PackMethod.
constexpr Codec kCodecs[] = {{1, 2, run_length_encode, run_length_decode, run_length_decoded_length},
                             {3, 4, lzw_encode, lzw_decode, lzw_decoded_length}};

}  // namespace

bool is_packed(std::string_view text) { return text.size() >= kHeaderLength && text.starts_with(kSignature); }

std::string pack_text(std::string_view text, PackMethod method, bool escape) {
  const Codec& codec = kCodecs[static_cast<int>(method)];
  std::string packed(kSignature);
  packed += escape ? codec.escaped_method + escaped(codec.encode(text)) : codec.plain_method + codec.encode(text);

  // Left as it is, a text that looks packed would be unpacked into something else.
  const bool needed = text.starts_with(kSignature) || (escape && text.find_first_of(kUnstorable) != text.npos);
  return needed || packed.size() <= text.size() ? packed : std::string(text);
}

Unpacking::Unpacking(std::string_view text) : text_(text), length_(text.size()) {
  if (!is_packed(text)) return;
  const char method = text[kSignature.size()];
  const std::string_view payload = text.substr(kHeaderLength);
  outcome_ = unknown_method;
  length_ = 0;
  for (const Codec& codec : kCodecs) {
    if (method != codec.plain_method && method != codec.escaped_method) continue;
    decode_ = codec.decode;
    if (method == codec.escaped_method) unescaped_ = unescaped(payload);
    payload_ = method == codec.escaped_method ? std::string_view(unescaped_) : payload;
    const std::optional<size_t> length = codec.decoded_length(payload_);
    outcome_ = length ? sound : damaged;
    length_ = length.value_or(0);
  }
}

void Unpacking::write(std::span<char> text) const {
  if (outcome_ == plain) text_.copy(text.data(), text.size());
  if (outcome_ == sound) decode_(payload_, text);
}

size_t unpacking_limit() { return std::min(kMaxText, affordable(&Budget::bytes)); }

// __CHRZIP(cText, [nMethod], [lEscape]): method 0 is run-length, any other LZW.
DV_PURE_BUILTIN(__chrzip) {
  const PackMethod method = args.integer_or(1, 0) == 0 ? PackMethod::run_length : PackMethod::lzw;
  return pack_text(args.text_or(0, ""), method, args.logical_or(2, false));
}

// __CHRUZP(cText): the text is written straight into the answer, which the runtime makes, refusing a length that may
// not be made or a room that cannot be had as it refuses any text; then none of it is made.
DV_PURE_BUILTIN(__chruzp) {
  const Unpacking unpacking(args.text_or(0, ""));
  switch (unpacking.outcome()) {
    case Unpacking::plain: return args.is_text(0) ? args[0] : Value(vgs_empty_str);
    case Unpacking::damaged: return vgs_empty_str;
    case Unpacking::sound: break;
    case Unpacking::unknown_method: vgs_rte(Err::developer_warning, "CharUnpack() unknown algorithm"); return args[0];
  }
  DVvar* text = cre_tmpvar();
  char* room = resize_text(text, unpacking.length());
  if (!room) return vgs_empty_str;
  unpacking.write({room, unpacking.length()});
  return text;
}

}  // namespace dv
