#include "book/database/libpq_string.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

#include "host/text.h"

namespace desk::book {

namespace {

namespace host = tavrix::host;

constexpr std::string_view kBlanks = " \t\r\n\f\v";

bool IsUri(std::string_view place) {
  return place.starts_with("postgresql://") || place.starts_with("postgres://");
}

/// Reads "key = value" pairs, whose values may stand in quotes and hold escaped characters.
class PairReader {
 public:
  explicit PairReader(std::string_view text) : text_(text) {}

  [[nodiscard]] std::optional<LibpqWords> Read() {
    LibpqWords words;
    for (SkipBlanks(); !text_.empty(); SkipBlanks()) {
      const std::size_t sign = text_.find('=');
      if (sign == std::string_view::npos) return {};
      const std::string key(host::Trimmed(text_.substr(0, sign)));
      if (key.empty() || key.find_first_of(kBlanks) != std::string::npos) return {};
      text_.remove_prefix(sign + 1);
      SkipBlanks();
      auto value = Value();
      if (!value) return {};
      words.emplace_back(key, std::move(*value));
    }
    return words;
  }

 private:
  void SkipBlanks() {
    text_.remove_prefix(std::min(text_.find_first_not_of(kBlanks), text_.size()));
  }

  std::optional<std::string> Value() {
    const bool quoted = text_.starts_with('\'');
    if (quoted) text_.remove_prefix(1);
    const std::string_view ends = quoted ? "'" : kBlanks;
    std::string value;
    while (!text_.empty() && ends.find(text_.front()) == std::string_view::npos) {
      if (text_.front() == '\\') text_.remove_prefix(1);
      if (text_.empty()) return {};
      value += text_.front();
      text_.remove_prefix(1);
    }
    if (!quoted) return value;
    if (text_.empty()) return {};  // the quote is not closed
    text_.remove_prefix(1);
    return value;
  }

  std::string_view text_;
};

/// "%41" and the like.
std::optional<std::string> Decoded(std::string_view text) {
  std::string plain;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      plain += text[i];
      continue;
    }
    unsigned code = 0;
    if (i + 2 >= text.size()) return {};
    const char* const end = text.data() + i + 3;
    const auto [stop, failure] = std::from_chars(text.data() + i + 1, end, code, 16);
    if (failure != std::errc() || stop != end || code == 0) return {};
    plain += static_cast<char>(code);
    i += 2;
  }
  return plain;
}

/// The part before `mark`, which is taken off `text` with it; nothing where there is no mark.
std::optional<std::string_view> TakeUpTo(std::string_view& text, std::string_view mark) {
  const std::size_t at = text.find(mark);
  if (at == std::string_view::npos) return {};
  const std::string_view part = text.substr(0, at);
  text.remove_prefix(at + mark.size());
  return part;
}

/// The same, or all of `text` where there is no mark.
std::string_view TakePart(std::string_view& text, std::string_view mark) {
  if (const auto part = TakeUpTo(text, mark)) return *part;
  return std::exchange(text, {});
}

/// Reads "scheme://user:password@host:port,host:port/database?key=value&key=value".
class UriReader {
 public:
  explicit UriReader(std::string_view uri) : rest_(uri.substr(uri.find("//") + 2)) {}

  [[nodiscard]] std::optional<LibpqWords> Read() {
    std::string_view options = rest_;
    if (const auto before = TakeUpTo(options, "?")) {
      rest_ = *before;
    } else {
      options = {};
    }
    std::string_view authority = rest_;
    std::string_view database;
    if (const auto before = TakeUpTo(rest_, "/")) {
      authority = *before;
      database = rest_;
    }
    ReadAuthority(authority);
    Add("dbname", database);
    ReadOptions(options);
    if (!sound_) return {};
    return std::move(words_);
  }

 private:
  void Add(const std::string& key, std::string_view value) {
    const auto plain = Decoded(value);
    sound_ = sound_ && plain.has_value();
    if (plain && !plain->empty()) words_.emplace_back(key, *plain);
  }

  void ReadAuthority(std::string_view authority) {
    if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) {
      std::string_view user = authority.substr(0, at);
      std::string_view password = user;
      if (const auto name = TakeUpTo(password, ":")) {
        user = *name;
        Add("password", password);
      }
      Add("user", user);
      authority.remove_prefix(at + 1);
    }
    ReadHosts(authority);
  }

  void ReadHosts(std::string_view hosts) {
    std::string names;
    std::string ports;
    while (!hosts.empty()) {
      const std::string_view one = TakePart(hosts, ",");
      const std::size_t bracket = one.starts_with('[') ? one.find(']') : 0;
      if (bracket == std::string_view::npos) sound_ = false;
      const std::size_t colon = one.find(':', std::min(bracket, one.size()));
      std::string_view name = one.substr(0, colon);
      if (name.starts_with('[') && name.ends_with(']')) name = name.substr(1, name.size() - 2);
      names += (names.empty() ? "" : ",") + std::string(name);
      const std::string_view port =
          colon == std::string_view::npos ? "5432" : one.substr(colon + 1);
      ports += (ports.empty() ? "" : ",") + std::string(port);
    }
    Add("host", names);
    Add("port", ports);
  }

  void ReadOptions(std::string_view options) {
    while (!options.empty()) {
      std::string_view one = TakePart(options, "&");
      const auto key = TakeUpTo(one, "=");
      if (!key) {
        sound_ = false;
        return;
      }
      Add(std::string(*key), one);
    }
  }

  std::string_view rest_;
  LibpqWords words_;
  bool sound_ = true;
};

/// The driver takes braces off a password and off what would not stand without them, no others.
std::string Braced(std::string_view value) {
  std::string braced = "{";
  for (const char c : value) {
    braced += c;
    if (c == '}') braced += c;
  }
  return braced + "}";
}

/// As a value in the option that the driver hands on as it is.
std::string Quoted(std::string_view value) {
  std::string quoted = "'";
  for (const char c : value) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

std::string_view DriverKey(std::string_view key) {
  constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kKeys = {{
      {"host", "Server"},
      {"hostaddr", "Server"},
      {"port", "Port"},
      {"dbname", "Database"},
      {"user", "Uid"},
      {"password", "Pwd"},
      {"sslmode", "SSLmode"},
  }};
  const auto* const found =
      std::ranges::find(kKeys, key, [](const auto& pair) { return pair.first; });
  return found == kKeys.end() ? std::string_view() : found->second;
}

/// Whether a semicolon outside quotes has another key behind it.
bool HasOdbcParts(std::string_view text) {
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == '\'') {
      quoted = !quoted;
    } else if (text[i] == ';' && !quoted) {
      const std::size_t sign = text.find_first_of("=;'", i + 1);
      if (sign != std::string_view::npos && text[sign] == '=') return true;
    }
  }
  return false;
}

}  // namespace

bool StartsAsLibpq(std::string_view place) {
  const std::string_view text = host::Trimmed(place);
  if (IsUri(text)) return true;
  const std::string_view key = host::Trimmed(text.substr(0, text.find('=')));
  constexpr std::array<std::string_view, 3> kOthers = {"service", "passfile", "sslrootcert"};
  return key.size() < text.size() &&
         (!DriverKey(key).empty() || std::ranges::find(kOthers, key) != kOthers.end());
}

bool IsLibpqString(std::string_view place) {
  return StartsAsLibpq(place) && (IsUri(host::Trimmed(place)) || !HasOdbcParts(place));
}

std::optional<LibpqWords> ParseLibpq(std::string_view place) {
  const std::string_view text = host::Trimmed(place);
  return IsUri(text) ? UriReader(text).Read() : PairReader(text).Read();
}

std::string OdbcFromLibpq(const LibpqWords& words) {
  std::string text = "Driver={PostgreSQL Unicode};";
  std::string options;
  const auto has = [&](std::string_view key) {
    return std::ranges::any_of(words, [&](const auto& word) { return word.first == key; });
  };
  for (const auto& [key, value] : words) {
    const std::string_view name = key == "hostaddr" && has("host") ? "" : DriverKey(key);
    if (name.empty()) {
      options += (options.empty() ? "" : " ") + key + "=" + Quoted(value);
      continue;
    }
    const bool braces = key == "password" || value.find_first_of(";{}=") != std::string::npos;
    text += std::string(name) + "=" + (braces ? Braced(value) : value) + ";";
  }
  if (!has("host") && !has("hostaddr")) text += "Server=localhost;";
  if (!has("port")) text += "Port=5432;";
  if (!options.empty()) text += "pqopt=" + Braced(options) + ";";
  return text;
}

}  // namespace desk::book
