// sx_vesk_make_model: writes a generated model file (.sx) for trying the
// library and for tests. The model is made deterministically from the
// language, the size and the seed; it speaks, but it was never trained.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

#include "modelwriter/languages.h"
#include "modelwriter/lexicon.h"
#include "modelwriter/model.h"

namespace {

const char kProgram[] = "sx_vesk_make_model";

// The language list and the section list are both read from the library's tables at run time, so a
// new entry there shows up in the help without an edit here. The stream is a parameter; --help
// passes stdout and main then returns 0.
void print_help(FILE* out) {
  std::string languages;
  for (const sx_model::LanguageData& language : sx_model::all_languages()) {
    languages += std::string(languages.empty() ? "" : ", ") + language.code;
  }
  std::fprintf(out,
               "Usage: %s --language CODE --output FILE [--size tiny|bench] [--seed N]\n"
               "\n"
               "Writes a generated sx_vesk model file. The same options always give the\n"
               "same bytes.\n"
               "\n"
               "Options:\n"
               "  --language CODE  language of the model: %s\n"
               "  --output FILE    file to write (replaced if it exists)\n"
               "  --size SIZE      tiny (default; small and fast, for tests) or bench\n"
               "                   (shapes of a realistic model, for benchmarks)\n"
               "  --seed N         seed of the generated weights, 0 or more (default 1)\n"
               "  --lexicon FILE   add the words of FILE to the lexicon: one entry a line,\n"
               "                   the word, a tab, then its phonemes separated by spaces\n"
               "                   (a word may have several lines; '#' starts a comment\n"
               "                   line); a word of FILE replaces the built-in\n"
               "                   pronunciations of that word; every phoneme named\n"
               "                   joins the symbol inventory\n"
               "  --noun-list K FILE\n"
               "                   replace noun-class list K (0, 1 or 2) of the lexicon\n"
               "                   with the words of FILE: one word a line ('#' starts a\n"
               "                   comment line)\n"
               "  --partial        write only the sections that have writers; the file\n"
               "                   is then not a loadable model\n"
               "  --help           show this help and exit\n"
               "\n"
               "Sections (in file order):\n",
               kProgram, languages.c_str());
  // A section whose write pointer is null has no writer and is listed as "not available yet".
  for (const sx_model::Section& section : sx_model::model_sections()) {
    std::fprintf(out, "  %-26s %s%s\n", section.name, section.write != nullptr ? "available" : "not available yet",
                 section.japanese_only ? " (Japanese models only)" : "");
  }
}

// Exits with status 2 for a bad command line, while fail() exits with 1 for errors met while doing
// the work. Callers rely on it not returning: they use the checked values right after the call.
[[noreturn]] void usage_error(const std::string& message) {
  std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", kProgram, message.c_str(), kProgram);
  std::exit(2);
}

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  std::exit(1);
}

// Accepts decimal digits only and leaves *seed untouched on failure. The first character is tested
// by hand because strtoull would also take leading spaces and a sign, turning "-1" into the
// largest value.
bool parse_seed(const std::string& text, uint64_t* seed) {
  if (text.empty() || text[0] < '0' || text[0] > '9') return false;
  // strtoull reports overflow only through errno and never clears it, so it has to be zero
  // beforehand. The end pointer catches trailing text: "12x" stops at 'x' and is refused.
  errno = 0;
  char* end = nullptr;
  const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  *seed = value;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string language;
  std::string output;
  std::string size_name = "tiny";
  std::string seed_text = "1";
  std::string lexicon_path;
  std::string noun_list_paths[3];
  bool partial = false;

  // Arguments are handled from left to right. A repeated option overwrites the earlier value, and
  // --help ends the run at once, so only errors in front of it are reported.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      print_help(stdout);
      return 0;
    }
    if (arg == "--partial") {
      partial = true;
      continue;
    }
    // Handled before the '=' split because it takes two separate arguments. "--noun-list=0"
    // therefore falls through to the unknown option error.
    if (arg == "--noun-list") {
      // Both i + 1 and i + 2 must be valid indexes. With i = 1, argc has to be at least 4.
      if (i + 2 >= argc) usage_error("option '--noun-list' needs a list number and a file");
      const std::string k = argv[++i];
      if (k != "0" && k != "1" && k != "2") usage_error("invalid noun list '" + k + "' (use 0, 1 or 2)");
      // The check above limits k to one digit from 0 to 2, so the subtraction stays inside the
      // array.
      noun_list_paths[k[0] - '0'] = argv[++i];
      continue;
    }
    std::string value;
    bool has_value = false;
    // Only the first '=' splits, so "--output=a=b" gives the value "a=b". has_value is kept apart
    // from value so that "--seed=" counts as an empty value and does not swallow the next
    // argument.
    const size_t eq = arg.find('=');
    if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      has_value = true;
    }
    std::string* target = nullptr;
    if (arg == "--language") target = &language;
    else if (arg == "--output") target = &output;
    else if (arg == "--size") target = &size_name;
    else if (arg == "--seed") target = &seed_text;
    else if (arg == "--lexicon") target = &lexicon_path;
    else if (arg.rfind("-", 0) == 0) usage_error("unknown option '" + arg + "'");
    else usage_error("unexpected argument '" + arg + "'");
    if (!has_value) {
      if (i + 1 >= argc) usage_error("option '" + arg + "' needs a value");
      value = argv[++i];
    }
    *target = value;
  }

  if (language.empty()) usage_error("missing --language");
  if (output.empty()) usage_error("missing --output");
  // Checked before any model work so that a wrong code is a usage error with status 2 and can list
  // the known codes.
  if (sx_model::find_language(language) == nullptr) {
    std::string known;
    for (const sx_model::LanguageData& l : sx_model::all_languages()) known += std::string(known.empty() ? "" : " ") + l.code;
    usage_error("unknown language '" + language + "' (known: " + known + ")");
  }
  // Has no initial value; the last branch below never returns, so size is set whenever execution
  // goes on.
  sx_model::ModelSize size;
  if (size_name == "tiny") size = sx_model::ModelSize::tiny;
  else if (size_name == "bench") size = sx_model::ModelSize::bench;
  else usage_error("invalid size '" + size_name + "' (use tiny or bench)");
  uint64_t seed = 0;
  if (!parse_seed(seed_text, &seed)) usage_error("invalid seed '" + seed_text + "' (use a whole number, 0 or more)");

  sx_model::Bytes model;
  try {
    sx_model::ModelSpec spec = sx_model::make_spec(language, size, seed);
    if (!lexicon_path.empty()) {
      sx_model::Lexicon words;
      // The inner try reports a bad input file with its own message, without the "cannot make the
      // model" prefix of the outer handler.
      try {
        sx_model::read_lexicon_file(lexicon_path, words);
      } catch (const std::exception& e) {
        fail(e.what());
      }
      sx_model::add_lexicon(spec, words);
    }
    // Runs after add_lexicon, so a list given here has the last word. Each one replaces the whole
    // list; an empty path means the list was not given and stays as it is.
    for (size_t k = 0; k < 3; ++k) {
      if (noun_list_paths[k].empty()) continue;
      std::vector<std::string> nouns;
      try {
        sx_model::read_noun_list_file(noun_list_paths[k], nouns);
      } catch (const std::exception& e) {
        fail(e.what());
      }
      spec.lexicon.noun_lists[k] = std::move(nouns);
    }
    // The model is built completely in memory before the output is opened, so a failed build
    // leaves an existing file untouched.
    model = sx_model::build_model(spec, partial);
  } catch (const std::exception& e) {
    fail(std::string("cannot make the model: ") + e.what() + (partial ? "" : " (see --help; --partial writes the others)"));
  }

  // Binary mode keeps newline bytes from being translated on Windows, which would change the
  // model's bytes.
  FILE* file = std::fopen(output.c_str(), "wb");
  if (file == nullptr) fail("cannot open '" + output + "': " + std::strerror(errno));
  const bool written = std::fwrite(model.data().data(), 1, model.size(), file) == model.size();
  // Saved now because fclose may overwrite errno.
  const int write_errno = errno;
  // fclose comes first in the condition so the file is closed even after a short write. Its result
  // matters too: buffered data may reach the disk only here, so a full disk can show up this late.
  // An incomplete file is removed so that it cannot be taken for a model.
  if (std::fclose(file) != 0 || !written) {
    std::remove(output.c_str());
    fail("cannot write '" + output + "': " + std::strerror(written ? errno : write_errno));
  }
  return 0;
}
