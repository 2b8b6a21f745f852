// The model writer's command line with user word files: a malformed line is
// refused with the file, its line number and the reason, and no model is
// written; CRLF line ends and a byte-order mark are accepted.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "modelwriter/bytes.h"
#include "support/alignments.h"
#include "support/error_stack.h"
#include "support/files.h"
#include "sx_vesk.h"

namespace {

// Outcome of one run of the writer. The status stays -1 if the process could not be started or did
// not exit normally, so it matches neither the 0 nor the 1 that the tests expect.
struct WriterRun {
  int status = -1;  // exit status
  std::string output;  // standard output and error
};

// Runs the writer with `arguments` (already quoted where needed).
WriterRun make_model(const std::string& arguments) {
  WriterRun run;
  // The command goes through the shell: the single quotes keep a program path with spaces in one
  // piece, and 2>&1 sends error text into the same pipe, where the tests look for it.
  FILE* pipe = popen(("'" SX_VESK_MAKE_MODEL "' " + arguments + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  char chunk[256];
  size_t n = 0;
  while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) run.output.append(chunk, n);
  // The loop above reads to the end of the output first, so the writer can finish printing. pclose
  // returns a wait status, not an exit code, and WEXITSTATUS has a meaning only where WIFEXITED
  // holds.
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// ASSERT_TRUE needs a function that returns void, and its failure leaves this helper, not the
// calling test.
void write_text(const std::string& path, const std::string& text) {
  ASSERT_TRUE(sx_model::write_file(path, std::vector<uint8_t>(text.begin(), text.end()))) << path;
}

bool exists(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file != nullptr) std::fclose(file);
  return file != nullptr;
}

TEST(MakeModelCommand, RefusesMalformedWordFiles) {
  using std::string;
  using namespace std::string_literals;
  const struct {
    const char* what;
    string text;
    bool noun_list;
    const char* reason;  // after "<file> line "
  } cases[] = {
      {"a NUL inside a word", "hello\th\nhel\0lo\th\n"s, false, "2: a NUL byte"},
      {"a NUL in the phonemes", "hello\th \0\n"s, false, "1: a NUL byte"},
      {"a bad continuation byte in a word", "ok\tp\nhel\xCCo\tp\n", false, "2: the word is not valid UTF-8"},
      {"an overlong form in a word", "\xC0\xAF\tp\n", false, "1: the word is not valid UTF-8"},
      {"invalid UTF-8 in a phoneme", "hello\tHH \xFF\n", false, "1: phoneme 2 of 'hello' is not valid UTF-8"},
      {"CR-only line ends", "hello\tHH AH\rworld\tW\r", false, "1: a carriage return inside the line"},
      {"a lone CR in a comment", "# mine\rhello\tHH\n", false, "1: a carriage return inside the line"},
      {"a CR before the tab", "ok\tp\r\nhello\r\tHH\r\n", false, "2: a carriage return inside the line"},
      {"invalid UTF-8 in a noun", "TAG\n\xFFTAG\n", true, "2: the word is not valid UTF-8"},
      {"a NUL in a noun", "TAG\r\nMO\0NAT\r\n"s, true, "2: a NUL byte"},
      {"CR-only noun list", "TAG\rMONAT\r", true, "1: a carriage return inside the line"},
  };
  const string words = sx_test::temp_path("words.txt");
  const string model = sx_test::temp_path("refused.sx");
  for (const auto& c : cases) {
    write_text(words, c.text);
    // A model left over from an earlier case or run would make the exists() check below fail
    // without cause.
    std::remove(model.c_str());
    const WriterRun run = make_model("--language de --output '" + model + "' " +
                               (c.noun_list ? "--noun-list 1 '" : "--lexicon '") + words + "'");
    EXPECT_EQ(run.status, 1) << c.what << ": " << run.output;
    const string where = string(c.noun_list ? "noun list '" : "lexicon '") + words + "' line " + c.reason;
    EXPECT_NE(run.output.find(where), string::npos) << c.what << ": " << run.output;
    // The search covers the whole output, printed path included, so a temporary file name with
    // "lexicon" in it would fail here too.
    if (c.noun_list) {
      EXPECT_EQ(run.output.find("lexicon"), string::npos) << c.what << ": " << run.output;
    }
    EXPECT_FALSE(exists(model)) << c.what;
  }
  std::remove(words.c_str());
}

TEST(MakeModelCommand, AcceptsCrlfAndAByteOrderMark) {
  const std::string words = sx_test::temp_path("bom_words.txt");
  const std::string nouns = sx_test::temp_path("bom_nouns.txt");
  const std::string model = sx_test::temp_path("bom.sx");
  // The third line holds nothing but CRLF and must count as blank once its CR is removed.
  write_text(words, "\xEF\xBB\xBFhello\tHH AH\r\n# a comment\r\n\r\nworld\tW ER\r\n");
  write_text(nouns, "\xEF\xBB\xBFTAG\r\nMONAT\r\n");
  const WriterRun run =
      make_model("--language en --output '" + model + "' --lexicon '" + words + "' --noun-list 1 '" + nouns + "'");
  // The engine below needs the written model, so a refusal ends the test here and shows the
  // writer's output.
  ASSERT_EQ(run.status, 0) << run.output;

  // The first entry is HELLO, not the byte-order mark and HELLO, and no
  // phoneme carries a CR.
  sx_vesk_t* engine = nullptr;
  ASSERT_EQ(sx_vesk_init(model.c_str(), "cpu:1", &engine), SX_STATUS_SUCCESS)
      << ::testing::PrintToString(sx_test::take_error_messages());
  // Follows the words from the text file through the model to an alignment: the phonemes must come
  // back as the file gave them.
  EXPECT_EQ(sx_test::aligned_words(engine, "hello world"),
            (std::vector<std::string>{"hello: HH AH", "world: W ER"}));
  sx_vesk_delete(engine);
  for (const std::string& path : {words, nouns, model}) std::remove(path.c_str());
}

}  // namespace
