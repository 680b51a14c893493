#include "io/console/command_interpreter.h"

#include <algorithm>
#include <span>

#include "builtins/file/copy.h"
#include "builtins/text/replace.h"
#include "core/file/names.h"
#include "core/file/wildcard.h"
#include "core/language/language.h"
#include "core/text/text.h"
#include "platform/filesystem.h"

namespace dv {
namespace {

constexpr std::string_view kInterpreterWords =
    ",ARP,APPEND,ASSOC,AT,ATTRIB,CALL,CD,CHANGE,CHCP,CHDIR,CHKDSK,CLS,COLOR,COMP,COPY,COUNTRY,DATE,DEL,DIR,DISKCOMP,"
    "DISKCOPY,DRIVERQUERY,ECHO,ERASE,EXIT,FC,FIND,FINDSTR,FINGER,FLATTEMP,FOR,FORMAT,FTP,FTYPE,HOSTNAME,IF,IPCONFIG,"
    "LABEL,LOGOFF,LPR,LPQ,MD,MEM,MKDIR,MMC,MODE,MORE,MOVE,MSIEXEC,MSINFO32,MSG,NBTSTAT,NET,NETSH,NETSTAT,NSLOOKUP,"
    "NTBACKUP,PATH,PATHPING,PENTNT,PING,POPD,PRINT,PRNCNFG,PRNDRVR,PRNJOBS,PRNMNGR,PRNPORT,PRNQCTL,PROMPT,PUSHD,QUERY,"
    "RASDIAL,RCP,RD,RECOVER,REG,REGISTER,REGSVR32,RELOG,RENAME,REPLACE,RESET,REXEC,RMDIR,ROUTE,RSH,RSM,RUNAS,SC,"
    "SCHTASKS,SECEDIT,SET,SETVER,SHADOW,SHUTDOWN,SORT,START,SUBST,SFC,TASKKILL,TASKLIST,TCMSETUP,TELNET,TRACERT,TSCON,"
    "TSDISCON,TSKILL,TSPROF,TSSHUTDN,TFTP,TIME,TITLE,TRACERPT,TREE,TYPE,TYPEPERF,UNLODCTR,VER,VOL,VSSADMIN,WMIC,XCOPY,";

constexpr std::string_view kBlanks = " \t";
constexpr int kSucceeded = 0, kFailed = 1;

// They ask for what happens anyway: no questions and no output.
constexpr std::string_view kIdleWords[] = {"/Q", "/F", "/Y", "/B", "/V", ">NUL", "2>NUL", "2>&1"};

struct Word {
  std::string text;
  bool has_operator = false;  // outside quotes
};

std::vector<Word> words_of(std::string_view command) {
  std::vector<Word> words;
  bool quoted = false, in_word = false;
  for (const char c : command) {
    if (!quoted && kBlanks.find(c) != kBlanks.npos) {
      in_word = false;
      continue;
    }
    if (!std::exchange(in_word, true)) words.emplace_back();
    if (c == '"') {
      quoted = !quoted;
      continue;
    }
    words.back().text += c;
    if (!quoted && std::string_view("<>|&").find(c) != std::string_view::npos) words.back().has_operator = true;
  }
  return words;
}

// "/S", "/-Y" or "/A:R"; anything longer is a path.
bool is_switch(std::string_view word) {
  return word.starts_with('/') && word.size() > 1 && (word.size() == 2 || word[1] == '-' || word[2] == ':');
}

std::optional<std::vector<std::string>> file_names_among(std::span<const Word> words) {
  std::vector<std::string> names;
  for (size_t i = 0; i < words.size(); ++i) {
    Word word = words[i];
    if (word.text.ends_with('>') && i + 1 < words.size()) word.text += words[++i].text;
    if (std::ranges::count(kIdleWords, upper_case(word.text)) > 0) continue;
    if (word.has_operator || is_switch(word.text)) return std::nullopt;
    names.push_back(std::move(word.text));
  }
  return names;
}

// A plain name means one file, even where others differ from it only in case.
std::vector<std::string> files_named(std::string_view name) {
  const std::string path = vgs_drivesubst(name);
  const platform::PathParts parts = platform::split_path(path);
  if (parts.name.find_first_of("*?") != std::string_view::npos) {
    return matching_files(std::string(parts.folder) + replaced(parts.name, "[", "[[]"), LetterCase::ignored);
  }
  const auto file = platform::find_ignoring_case(path);
  if (!file || platform::is_folder(*file)) return {};
  return {*file};
}

bool remove_files(const std::vector<std::string>& names) {
  bool all_gone = !names.empty();
  for (const std::string& name : names) {
    for (const std::string& file : files_named(name)) all_gone &= static_cast<bool>(platform::remove_file(file));
  }
  return all_gone;
}

bool copy_files(const std::vector<std::string>& names) {
  if (names.empty() || names.size() > 2) return false;
  const std::string target = names.size() == 2 ? names.back() : ".";
  return target.find_first_of("*?") == std::string::npos && copy_files_to(files_named(names.front()), target);
}

constexpr struct {
  std::string_view name;
  bool (*run)(const std::vector<std::string>& names);
} kFileCommands[] = {{"DEL", remove_files}, {"ERASE", remove_files}, {"COPY", copy_files}};

}  // namespace

bool needs_interpreter(std::string_view command) {
  command = left_trimmed(command, kBlanks);
  const std::string word = national_upper(command.substr(0, command.find_first_of(" \t=")));
  return kInterpreterWords.find("," + word + ",") != std::string_view::npos;
}

std::vector<std::string> command_words(std::string_view command) {
  std::vector<std::string> texts;
  for (Word& word : words_of(command)) texts.push_back(std::move(word.text));
  return texts;
}

std::optional<int> run_file_command(std::string_view command) {
  const std::vector<Word> words = words_of(command);
  if (words.empty()) return std::nullopt;
  for (const auto& [name, run] : kFileCommands) {
    if (!equal_ignoring_case(words.front().text, name)) continue;
    const auto names = file_names_among(std::span(words).subspan(1));
    return names && run(*names) ? kSucceeded : kFailed;
  }
  return std::nullopt;
}

}  // namespace dv
