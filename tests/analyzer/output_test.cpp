/*
 * Checks how an analysed lattice is turned into text, and how text is turned back into a lattice.
 * Most tests build a small Japanese model with extra output settings, parse a short sentence
 * through the tagger and compare the whole resulting text, failure messages included. Others go
 * below the tagger: they run the writer's format directives on single nodes, open a writer from
 * bare parameters, or drive the string buffer directly. The order of calls matters throughout,
 * because request type and lattice level are set before a parse, and nodes are read from the
 * lattice which that parse filled.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analyzer/lattice.h"
#include "analyzer/string_buffer.h"
#include "analyzer/tagger.h"
#include "analyzer/tokenizer.h"
#include "analyzer/writer.h"
#include "analyzer_fixture.h"

namespace {

using Settings = std::vector<std::pair<std::string, std::string>>;

// The extra settings are appended after the spec's own, so a test lists only what it adds. The
// result can hold a null tagger when the model does not open, which is why callers check it before
// use.
ja_test::Built build_with(const Settings& settings) {
  sx_model::AnalyzerSpec spec = sx_model::analyzer_ja_spec();
  spec.settings.insert(spec.settings.end(), settings.begin(), settings.end());
  return ja_test::build(spec);
}

// The static_cast is unchecked, so the tagger passed in must really be a TaggerImpl. The tests use
// this to reach the lattice that the tagger's own parse calls fill, and to change it between
// calls.
Morph::Lattice* lattice_of(Morph::Tagger* tagger) {
  return static_cast<Morph::TaggerImpl*>(tagger)->mutable_lattice();
}

const char kBos[] = "BOS/EOS,*,*,*,*,*,*,*,*";
// Nine comma-separated fields, numbered from 0 in the formats: %f[8] picks the last one, ネコ, and
// %f[6] would pick 猫. Fields holding * are skipped when a format prints them.
const char kNeko[] = "名詞,一般,*,*,*,*,猫,ネコ,ネコ";
const char kKyou[] = "名詞,副詞可能,*,*,*,*,今日,キョウ,キョー";

TEST(JaWriter, OutputKinds) {
  struct Case {
    const char* name;
    Settings settings;
    int lattice_level;  // -1: none added
    const char* input;
    std::string text;
  };
  // The constants are copied into strings because the table joins them with +, which does not work
  // between two character pointers.
  const std::string bos = kBos;
  const std::string neko = kNeko;
  const std::string kyou = kKyou;
  // Offsets and lengths are in bytes. In the user case 猫 takes 3 and パソコン 12, so %L prints 15. In
  // the dump case two spaces precede 猫, so it starts at 2 and ends at 5, and its path from BOS (id
  // 0) carries the cost of 300.
  const Case cases[] = {
      {"lattice", {}, -1, "猫は", "猫\t" + neko + "\nは\t助詞,係助詞,*,*,*,*,は,ハ,ワ\nEOS\n"},
      {"wakati", {{"output-format-type", "wakati"}}, -1, "猫は", "猫 は \n"},
      {"none", {{"output-format-type", "none"}}, -1, "猫は", ""},
      // Offsets count the skipped spaces; paths are "left id:cost:prob".
      {"dump", {{"output-format-type", "dump"}}, 1, "  猫",
       "0 BOS " + bos + " 0 0 0 0 0 0 2 1 0.000000 0.000000 0.000000 0\n" +
           "1 猫 " + neko + " 2 5 1 1 0 2 0 1 0.000000 0.000000 0.000000 300 0:300:0.000000\n" +
           "2 EOS " + bos + " 5 5 0 0 0 0 3 1 0.000000 0.000000 0.000000 300 1:0:0.000000\n"},
      // BOS is in no begin list, so the marginals leave its probability 0;
      // コンニチ (cost 2000) has a probability far below 0.0001: its path
      // into EOS is left out.
      {"em", {{"output-format-type", "em"}}, 2, "今日",
       "U\t今日\t" + kyou + "\t1.000000\n" + "B\t" + bos + "\t" + kyou + "\t1.000000\n" +
           "U\tEOS\t" + bos + "\t1.000000\n" + "B\t" + kyou + "\t" + bos + "\t1.000000\n" + "EOS\n"},
      {"user",
       {{"bos-format", "B:%S\\n"}, {"node-format", "%m/%f[8]\\n"}, {"unk-format", "?%m\\n"},
        {"eos-format", "E:%L\\n"}},
       -1, "猫パソコン", "B:猫パソコン\n猫/ネコ\n?パソコン\nE:15\n"},
      // A user TYPE whose unknown-node format is absent: unknown words print
      // nothing.
      {"user type", {{"output-format-type", "t"}, {"node-format-t", "[%m]"}, {"eos-format-t", "\\n"}}, -1,
       "猫パソコン", "[猫]\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ja_test::Built b = build_with(c.settings);
    ASSERT_NE(b.tagger, nullptr) << Morph::global_error;
    // The level has to be set before the parse, since it decides what the analysis records: the
    // dump case needs the paths of level 1 and the em case the marginals of level 2. With -1 the
    // tagger keeps the level it was built with.
    if (c.lattice_level >= 0) b.tagger->set_lattice_level(c.lattice_level);
    const char* text = b.tagger->parse(c.input);
    // Even the none kind must return a text, an empty one; null is kept for failures.
    ASSERT_NE(text, nullptr) << b.tagger->what();
    EXPECT_EQ(text, c.text);
  }
}

TEST(JaWriter, NBestText) {
  // 今日 has two dictionary readings, キョウ and コンニチ, of the same length, so the n-best list holds
  // exactly two results. The last fields of the eon format show what the marker node carries: no
  // cost, no feature, an empty surface and a start at the sentence end, byte 6.
  ja_test::Built b = build_with({{"bos-format", "B:%S\\n"}, {"node-format", "%m/%f[8]\\n"},
                                 {"eos-format", "E:%L\\n"}, {"eon-format", "EON %pC|%pn|%H|%m|%ps\\n"}});
  ASSERT_NE(b.tagger, nullptr);
  // Three asked for, two exist: both, then the end-of-n-best text (the
  // marker has no predecessor and no feature).
  const char* text = b.tagger->parse_n_best(3, "今日");
  ASSERT_NE(text, nullptr) << b.tagger->what();
  EXPECT_STREQ(text, "B:今日\n今日/キョー\nE:6\nB:今日\n今日/コンニチ\nE:6\nEON 0|0|||6\n");
  // The end-of-n-best text follows even when the requested count is reached and another reading
  // remains.
  EXPECT_STREQ(b.tagger->parse_n_best(1, "今日"), "B:今日\n今日/キョー\nE:6\nEON 0|0|||6\n");
  EXPECT_NE(b.tagger->parse_n_best(512, "今日"), nullptr);
  // The two values just outside the accepted range; 512 itself passed above.
  for (size_t n : {size_t{0}, size_t{513}}) {
    EXPECT_EQ(b.tagger->parse_n_best(n, "今日"), nullptr);
    EXPECT_STREQ(b.tagger->what(), "nbest size must be 1 <= nbest <= 512");
  }
  // Caller's buffer, and the step-by-step form.
  char buffer[64];
  EXPECT_STREQ(b.tagger->parse_n_best(1, "猫", 3, buffer, sizeof buffer), "B:猫\n猫/ネコ\nE:3\nEON 0|0|||3\n");
  // Stepping yields one result per call without the eon text, and null once both readings are used
  // up. The two forms of next() share one position, so the call with a buffer continues where the
  // plain call stopped.
  ASSERT_TRUE(b.tagger->start_n_best("今日"));
  EXPECT_STREQ(b.tagger->next(), "B:今日\n今日/キョー\nE:6\n");
  EXPECT_STREQ(b.tagger->next(buffer, sizeof buffer), "B:今日\n今日/コンニチ\nE:6\n");
  EXPECT_EQ(b.tagger->next(), nullptr);

  // The marker's feature is empty: a field directive fails.
  ja_test::Built f = build_with({{"node-format", "%m"}, {"eon-format", "%f[0]"}});
  // The text of 猫 is written before the marker is reached, yet the failing eon format makes the
  // whole call return null rather than the part already produced.
  EXPECT_EQ(f.tagger->parse_n_best(2, "猫"), nullptr);
  EXPECT_STREQ(f.tagger->what(), "no feature information available");
}

TEST(JaWriter, NBestTextNeedsTheRequestType) {
  // A plain parse leaves the request type without MORPH_NBEST. The eon format is set so that a
  // wrong success would show up as the text "EON" instead of null.
  ja_test::Built b = build_with({{"eon-format", "EON\\n"}});
  Morph::Lattice* lattice = lattice_of(b.tagger.get());
  ASSERT_NE(b.tagger->parse("猫"), nullptr);
  // A failure, not the end-of-n-best text.
  EXPECT_EQ(lattice->n_best_to_text(2), nullptr);
  EXPECT_STREQ(lattice->what(), "MORPH_NBEST request type is not set");
}

// One lattice is taken through three states in turn: no sentence, a sentence without nodes, and a
// chain cut short. The order matters, because the first check relies on the what text set just
// before it, and the later ones replace that text.
TEST(JaWriter, TextNeedsAnAnalysedLattice) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  Morph::Lattice* lattice = lattice_of(b.tagger.get());
  // No sentence: null, the what text is kept.
  lattice->set_what("kept");
  EXPECT_EQ(lattice->to_text(), nullptr);
  EXPECT_STREQ(lattice->what(), "kept");
  // A sentence without an analysis: no BOS to walk from.
  lattice->set_sentence("猫");
  EXPECT_EQ(lattice->to_text(), nullptr);
  EXPECT_STREQ(lattice->what(), "lattice holds no analysis result");
  // A BOS whose chain does not reach EOS.
  ASSERT_NE(b.tagger->parse_to_nodes("猫は"), nullptr);
  // bos->next is 猫; clearing its next pointer cuts off は and EOS. The walk then runs into null
  // before it meets an EOS node, which must count as a failure and not as a shorter result.
  lattice->bos_node()->next->next = nullptr;
  EXPECT_EQ(lattice->to_text(), nullptr);
  EXPECT_STREQ(lattice->what(), "lattice holds no analysis result");
}

TEST(JaWriter, OneNodeAndBuffers) {
  ja_test::Built b = ja_test::build(sx_model::analyzer_ja_spec());
  const morph_node_t* bos = b.tagger->parse_to_nodes("猫は");
  ASSERT_NE(bos, nullptr);
  EXPECT_EQ(b.tagger->format_node(nullptr), nullptr);
  EXPECT_STREQ(b.tagger->what(), "node is NULL");
  // The lattice kind keeps empty formats: the EOS node gives the empty text.
  EXPECT_STREQ(b.tagger->format_node(ja_test::eos_of(bos)), "");

  ja_test::Built u = build_with({{"node-format", "%m:%pl"}});
  const morph_node_t* n = u.tagger->parse_to_nodes("猫は")->next;
  EXPECT_STREQ(u.tagger->format_node(n), "猫:3");
  char buffer[8];
  // The written bytes must stay strictly below the given size. "猫:3" is 5 bytes, 6 with the NUL,
  // so a size of 7 is accepted and a size of 6 refused, although 6 bytes would hold it exactly.
  EXPECT_STREQ(u.tagger->format_node(n, buffer, 7), "猫:3");
  EXPECT_EQ(u.tagger->format_node(n, buffer, 6), nullptr);  // 5 bytes and the NUL need 7
  EXPECT_STREQ(u.tagger->what(), "output buffer overflow");

  // A caller's buffer of 8 bytes for a longer result.
  EXPECT_EQ(b.tagger->parse("猫は", 6, buffer, sizeof buffer), nullptr);
  EXPECT_STREQ(b.tagger->what(), "output buffer overflow");
  // A null buffer is refused even though the stated size of 100 is not zero.
  EXPECT_EQ(b.tagger->parse("猫は", 6, nullptr, 100), nullptr);
  std::string big(4096, '\0');
  const char* text = b.tagger->parse("猫は", 6, &big[0], big.size());
  // On success the returned pointer is the caller's own buffer, so the pointers are compared and
  // not the characters.
  EXPECT_EQ(text, big.data());
}

TEST(JaWriter, LatticeWithoutWriter) {
  ja_test::Built b = build_with({{"node-format", "%m|"}, {"eon-format", "EON"}});
  // The null argument leaves this lattice without a model's writer. The tagger can still analyse
  // it, but the node-format and eon-format given above have no effect on its text.
  Morph::LatticeImpl lattice(nullptr);
  // Needed before the parse, as n_best_to_text() below fails without this request type.
  lattice.set_request_type(MORPH_NBEST);
  lattice.set_sentence("今日");
  ASSERT_TRUE(b.tagger->parse(&lattice));
  // The built-in lattice text, whatever the model's formats; no
  // end-of-n-best text.
  const std::string kyou = kKyou;
  EXPECT_EQ(std::string(lattice.to_text()), "今日\t" + kyou + "\nEOS\n");
  // The one-node form ends without a newline, unlike the same node inside the full text.
  EXPECT_EQ(std::string(lattice.to_text(lattice.bos_node()->next)), "今日\t" + kyou);
  EXPECT_EQ(std::string(lattice.n_best_to_text(1)), "今日\t" + kyou + "\nEOS\n");
}

TEST(JaWriter, StringBuffer) {
  char memory[10];
  Morph::StringBuffer fixed(memory, sizeof memory);
  // The NUL is written by hand because the buffer adds none, and the string comparison reads up to
  // one.
  fixed.write("12345678").write('\0');
  EXPECT_STREQ(fixed.str(), "12345678");  // 8 characters and the NUL fit in 10
  fixed.clear();
  fixed.write("123456789").write('\0');
  EXPECT_EQ(fixed.str(), nullptr);
  // clear() empties the buffer but does not lift an earlier overflow: the single character written
  // next would fit, and str() still gives null. Before the overflow, the clear() above made the
  // buffer usable again.
  fixed.clear();
  fixed.write("1");
  EXPECT_EQ(fixed.str(), nullptr);  // failed for good

  Morph::StringBuffer grow;
  const std::string long_text(20000, 'x');
  grow.write(long_text.c_str()).write('\0');
  ASSERT_NE(grow.str(), nullptr);
  EXPECT_EQ(std::string(grow.str()), long_text);

  struct Number {
    std::string written;
    const char* text;
  };
  // The type of the argument selects the overload of write(), so the cases below spell out double,
  // int64_t or uint64_t to reach the intended one.
  auto text_of = [](auto value) {
    Morph::StringBuffer b;
    b.write(value).write('\0');
    return std::string(b.str());
  };
  // Large doubles are written with all their digits and six decimals, not with an exponent. The
  // smallest int64_t is given as a subtraction because 9223372036854775808 does not fit the signed
  // type as a literal.
  const Number numbers[] = {
      {text_of(-12.5), "-12.500000"},
      {text_of(static_cast<double>(1e38f)), "99999996802856924650656260769173209088.000000"},
      {text_of(static_cast<double>(-3.4028235e38f)), "-340282346638528859811704183484516925440.000000"},
      {text_of(int64_t{-9223372036854775807 - 1}), "-9223372036854775808"},
      {text_of(uint64_t{18446744073709551615u}), "18446744073709551615"},
      {text_of(int64_t{0}), "0"},
  };
  for (const Number& n : numbers) EXPECT_EQ(n.written, n.text);
}

// The format texts on the nodes of "  猫は" analysed with all paths: BOS
// (id 0), 猫 (id 1: two spaces, then 3 bytes; word cost 300, total 300), は
// (id 2: word cost 100, connection -100, total 300), EOS (id 3, total 600).
class JaFormat : public ::testing::Test {
 protected:
  void SetUp() override {
    built_ = ja_test::build(sx_model::analyzer_ja_spec());
    // Level 1 must be set before the parse, or the nodes would have no path lists for the %pp
    // directives. If the parse fails, the fatal assertion in SetUp() keeps the test body from
    // running.
    built_.tagger->set_lattice_level(1);
    bos_ = built_.tagger->parse_to_nodes(text_);
    ASSERT_NE(bos_, nullptr);
  }
  // The text of `format` on `node`, or "!" and the failure text.
  std::string format(const char* format, const morph_node_t* node) {
    Morph::Lattice* lattice = lattice_of(built_.tagger.get());
    Morph::StringBuffer os;
    const bool ok = Morph::Writer::write_node(lattice, format, node, &os);
    // The size is passed explicitly so that a zero byte inside the output survives, as in the
    // "a\\qb\\" case, whose result is three bytes long. An empty buffer is not asked for its text
    // at all.
    const std::string text(os.size() ? os.str() : "", os.size());
    return ok ? text : text + "!" + lattice->what();
  }
  // Node surfaces point into this text rather than into a copy, so it has to outlive the nodes
  // held through bos_.
  const char* text_ = "  猫は";
  ja_test::Built built_;
  const morph_node_t* bos_ = nullptr;
};

TEST_F(JaFormat, Directives) {
  const morph_node_t* neko = bos_->next;
  const morph_node_t* wa = neko->next;
  const morph_node_t* eos = wa->next;
  struct Case {
    const char* format;
    const morph_node_t* node;
    std::string text;
  };
  // The sentence has 2 + 3 + 3 = 8 bytes, which gives %L and the position of EOS. For は the total
  // is 300 - 100 + 100 = 300: the total of 猫, the connection and the word cost. The character
  // after %F is the separator between fields, while %f uses a tab; in "%f[0,2]" field 2 is *, so
  // neither it nor a separator is printed.
  const Case cases[] = {
      {"%%", neko, "%"},
      {"%m", neko, "猫"},
      {"%M", neko, "  猫"},
      {"%m%pS|", neko, "猫  |"},
      {"%S", neko, "  猫は"},
      {"%L", neko, "8"},
      {"%H", neko, kNeko},
      {"%h %t %s %c", neko, "0 2 0 300"},
      {"%s", eos, "3"},
      {"%P %pP %pA %pB", neko, "0.000000 0.000000 0.000000 0.000000"},
      {"%pi %ps %pe %pl %pL", neko, "1 2 5 3 5"},
      {"%pi %ps %pe", eos, "3 8 8"},
      {"%pC %pw %pc %pn", neko, "0 300 300 300"},
      {"%pC %pw %pc %pn", wa, "-100 100 300 0"},
      {"%pC %pn", bos_, "0 0"},  // no predecessor: its cost counts as 0
      {"%pb%phl%phr", wa, "*22"},
      {"%ppi,|%ppc\\t|%ppP;", wa, "1|0|0.000000"},
      {"%f[8]", neko, "ネコ"},
      {"%f[0,1]|%f[]|%f[0,2]|%f[2]", neko, "名詞\t一般|名詞|名詞|"},
      {"%F,[0,1]%F\\s[6,7]", neko, "名詞,一般猫 ネコ"},
      // Escapes; any other character gives a zero byte; a final backslash
      // writes nothing.
      {"\\\\\\a\\b\\t\\n\\v\\f\\r\\s", neko, "\\\a\b\t\n\v\f\r "},
      {"a\\qb\\", neko, std::string("a\0b", 3)},
      // Failures keep the text written before them.
      {"ab%x", neko, "ab!unknown meta char"},
      {"%", neko, "!unknown meta char"},
      {"%pz", neko, "![iseSCwcnblLh] is required after %p"},
      {"%p", neko, "![iseSCwcnblLh] is required after %p"},
      {"%phx", neko, "!lr is required after %ph"},
      {"%ph", neko, "!lr is required after %ph"},
      {"%ppi,", bos_, "!no path information is available"},
      {"%pp", bos_, "!no path information is available"},
      {"%ppx,", wa, "![icP] is required after %pp"},
      {"%pp", wa, "![icP] is required after %pp"},
      {"%ppi", wa, "![icP] is required after %pp"},
      {"%ppi\\", wa, "![icP] is required after %pp"},
      {"%f", neko, "!cannot find '['"},
      {"%f8", neko, "!cannot find '['"},
      {"%F", neko, "!cannot find '['"},
      {"%F\\", neko, "!cannot find '['"},
      {"%F,", neko, "!cannot find '['"},
      {"%f[1", neko, "!cannot find ']'"},
      {"%f[1;2]", neko, "!cannot find ']'"},
      {"%f[9]", neko, "!given index is out of range"},
      {"%f[99999999999999999999999]", neko, "!given index is out of range"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.format, c.node), c.text) << c.format;
}

TEST_F(JaFormat, FeatureFields) {
  // A copy of the 猫 node, so that its feature can be swapped without changing the lattice; the
  // other members stay those of a real analysis.
  morph_node_t node = *bos_->next;
  std::string fields70;
  for (int i = 0; i < 70; ++i) {
    if (i) fields70 += ',';
    fields70 += std::to_string(i);
  }
  // Expected result for index 63: "63,64,65,66,67,68,69". Splitting stops at the 64th field, so
  // the remaining commas stay in it and index 64 does not exist.
  std::string after63;
  for (int i = 63; i < 70; ++i) {
    if (i > 63) after63 += ',';
    after63 += std::to_string(i);
  }
  const std::string long_field(9000, 'a');
  struct Case {
    std::string feature;
    const char* format;
    std::string text;
  };
  // A separator is written only if the field listed just before was printed: [0,2] gives "A,C",
  // whereas [0,1,2] gives "AC" because field 1 is *. A field longer than 8191 bytes is cut there.
  const Case cases[] = {
      {"A,*,C", "%F,[0,2]", "A,C"},
      {"A,*,C", "%F,[0,1,2]", "AC"},  // the field listed before C was skipped
      {"A,*,C", "%F,[1,2]", "C"},
      {"A,*,C", "%F,[0,*]", "A!cannot find ']'"},
      {"A,*,C", "%f[3]", "!given index is out of range"},
      {"A,", "%f[0]|%f[1]", "A|!given index is out of range"},  // a trailing comma adds no field
      {" \"x,\"\"y\"\"\"z, B", "%f[0]|%f[1]", "x,\"y\"|B"},    // quotes; blanks skipped
      {fields70, "%f[63]", after63},                           // the 64th field keeps the rest
      {fields70, "%f[64]", "!given index is out of range"},
      {long_field, "%f[0]", long_field.substr(0, 8191)},
      {"", "%H|%f[0]", "|!no feature information available"},
  };
  for (const Case& c : cases) {
    // The node only borrows the text, which stays alive because the table outlives the loop.
    node.feature = c.feature.c_str();
    EXPECT_EQ(format(c.format, &node), c.text) << c.format << " on " << c.feature.substr(0, 20);
  }
  node.feature = nullptr;  // the end-of-n-best marker has none
  EXPECT_EQ(format("%H|%F,[0]", &node), "|!no feature information available");

  // The lookup's patterns split with the same rules, except that a
  // trailing comma adds an empty field there.
  EXPECT_FALSE(Morph::feature_matches("A,", "A,x"));
  EXPECT_TRUE(Morph::feature_matches("A,", "A,"));
}

TEST(JaWriter, Open) {
  struct Case {
    const char* name;
    Settings settings;
    bool ok;
    Morph::Writer::Kind kind;
    const char* node;
    const char* unk;
    const char* eos;
  };
  // Without an output type, a node or unk format is enough to select the user kind, and whatever
  // is missing gets a default; an absent unk format takes over the node format. A named type reads
  // the suffixed settings instead: it fails without its node format, and its other formats stay
  // empty when absent. The built-in kinds ignore a node format.
  const Case cases[] = {
      {"no settings", {}, true, Morph::Writer::LATTICE, "", "", ""},
      {"only eon", {{"eon-format", "x"}}, true, Morph::Writer::LATTICE, "", "", ""},
      {"only unk", {{"unk-format", "?%m"}}, true, Morph::Writer::USER, "%m\\t%H\\n", "?%m", "EOS\\n"},
      {"only node", {{"node-format", "%m"}}, true, Morph::Writer::USER, "%m", "%m", "EOS\\n"},
      {"wakati", {{"output-format-type", "wakati"}, {"node-format", "%m"}}, true, Morph::Writer::WAKATI, "", "", ""},
      {"none", {{"output-format-type", "none"}}, true, Morph::Writer::NONE, "", "", ""},
      {"dump", {{"output-format-type", "dump"}}, true, Morph::Writer::DUMP, "", "", ""},
      {"em", {{"output-format-type", "em"}}, true, Morph::Writer::EM, "", "", ""},
      {"suffixed", {{"output-format-type", "t"}, {"node-format-t", "%m"}}, true, Morph::Writer::USER, "%m", "", ""},
      {"suffixed without node", {{"output-format-type", "t"}, {"unk-format-t", "%m"}}, false,
       Morph::Writer::LATTICE, "", "", ""},
      {"lattice needs its node format", {{"output-format-type", "lattice"}}, false, Morph::Writer::LATTICE, "",
       "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Morph::Param param;
    // Defaults go in first, so that the settings of the case replace them.
    param.set_defaults(Morph::kOptions);
    for (const auto& kv : c.settings) param.set(kv.first, kv.second);
    Morph::Writer writer;
    ASSERT_EQ(writer.open(param), c.ok);
    // For a failed open only the message is compared; the kind and format columns of those rows
    // are not looked at.
    if (!c.ok) {
      const std::string type = param.get<std::string>("output-format-type");
      EXPECT_EQ(std::string(writer.what()), "(63) [!tmp.empty()] unkown format type [" + type + "]");
      continue;
    }
    EXPECT_EQ(writer.kind(), c.kind);
    EXPECT_EQ(writer.node_format(), c.node);
    EXPECT_EQ(writer.unk_format(), c.unk);
    EXPECT_EQ(writer.eos_format(), c.eos);
  }
}

TEST(JaSetResult, RebuildsTheLattice) {
  ja_test::Built b = build_with({{"output-format-type", "dump"}});
  Morph::Lattice* lattice = lattice_of(b.tagger.get());
  struct Word {
    // Words are numbered from 2, because BOS takes id 0 and EOS id 1 before the first word is
    // read.
    uint32_t id;
    size_t offset;
    std::string surface;
    std::string feature;
  };
  struct Case {
    std::string text;
    std::string sentence;
    std::vector<Word> words;
  };
  const Case cases[] = {
      {"A\tx,y\nB\tz\nEOS\n", "AB", {{2, 0, "A", "x,y"}, {3, 1, "B", "z"}}},
      {"A\tx\nno tab\nB\ty\nEOS\n", "A", {{2, 0, "A", "x"}}},  // stops at the line without a tab
      {"A\tx\ty", "A", {{2, 0, "A", "x"}}},                     // a second tab ends the feature
      {"", "", {}},
      {"EOS\nA\tx\n", "", {}},
      {"猫\t" + std::string(kNeko) + "\nは\tp\n", "猫は", {{2, 0, "猫", kNeko}, {3, 3, "は", "p"}}},
      {"A\tx\n" + std::string(65536, 'b') + "\ty\n", "A", {{2, 0, "A", "x"}}},  // too long for a node
  };
  // Each text is run twice, without and with MORPH_ALLOCATE_SENTENCE, and must give the same
  // lattice. The same lattice object is reused, so this also shows that nothing of the previous
  // result remains.
  for (int allocate = 0; allocate < 2; ++allocate) {
    lattice->set_request_type(allocate ? MORPH_ALLOCATE_SENTENCE : MORPH_BEST_PATH);
    for (const Case& c : cases) {
      // The trace is cut to 30 bytes because one of the texts is longer than 65536.
      SCOPED_TRACE(c.text.substr(0, 30) + (allocate ? " (allocated)" : ""));
      lattice->set_result(c.text.c_str());
      ASSERT_EQ(lattice->size(), c.sentence.size());
      EXPECT_EQ(std::string(lattice->sentence(), lattice->size()), c.sentence);
      const morph_node_t* bos = lattice->bos_node();
      ASSERT_NE(bos, nullptr);
      EXPECT_EQ(bos->kind, MORPH_BOS_NODE);
      EXPECT_EQ(bos->id, 0u);
      const morph_node_t* n = bos->next;
      for (const Word& w : c.words) {
        ASSERT_NE(n, nullptr);
        EXPECT_EQ(n->id, w.id);
        // The pointers are compared: surfaces must lie in the sentence the lattice joined
        // together, not in the text given to set_result(), where tabs and features stand between
        // the words. For は the offset is 3, the byte length of 猫.
        EXPECT_EQ(n->surface, lattice->sentence() + w.offset);
        EXPECT_EQ(std::string(n->surface, n->length), w.surface);
        EXPECT_EQ(n->feature, w.feature);
        EXPECT_EQ(lattice->begin_nodes(w.offset), n);
        EXPECT_EQ(lattice->end_nodes(w.offset + w.surface.size()), n);
        EXPECT_EQ(n->prev->next, n);
        n = n->next;
      }
      ASSERT_NE(n, nullptr);
      EXPECT_EQ(n->kind, MORPH_EOS_NODE);
      EXPECT_EQ(n->id, 1u);
      EXPECT_EQ(n->next, nullptr);
      // EOS sits at the sentence end and is found there.
      EXPECT_EQ(n->surface, lattice->sentence() + lattice->size());
      EXPECT_EQ(lattice->eos_node(), n);
      // BOS is what ends at byte 0, also when the sentence is empty and EOS starts at the same
      // place.
      EXPECT_EQ(lattice->end_nodes(0), bos);
    }
  }

  // The rebuilt lattice prints its offsets.
  lattice->set_result("A\tx\nBC\ty\nEOS\n");
  // Lines follow the chain and not the ids, so EOS with id 1 comes last. A covers bytes 0 to 1 and
  // BC bytes 1 to 3; costs are 0 and no path entries follow, since nothing was analysed.
  EXPECT_STREQ(lattice->to_text(),
               "0 BOS BOS/EOS 0 0 0 0 0 0 2 1 0.000000 0.000000 0.000000 0\n"
               "2 A x 0 1 0 0 0 0 0 1 0.000000 0.000000 0.000000 0\n"
               "3 BC y 1 3 0 0 0 0 0 1 0.000000 0.000000 0.000000 0\n"
               "1 EOS BOS/EOS 3 3 0 0 0 0 3 1 0.000000 0.000000 0.000000 0\n");
}

}  // namespace
