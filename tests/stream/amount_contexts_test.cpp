// An amount or a number reads as itself whatever it stands beside: alone,
// as either end of a range (-, –, ~, a spaced dash, the language's word for
// "to"), before a price per unit, "+" or "-ish", after ~ > <, in brackets
// and quotes. Amounts and numbers are drawn, seeded, as each language
// writes them (signs and codes before and after, its group and decimal
// marks, cents and tenths, scale letters and words); each is put in every
// context, and the words of the text must be the words the context reads
// around a plain reference amount of the same shape, with the reference's
// words replaced by the amount's own words read alone. One-shot through the
// normaliser; streamed, a smaller draw, in the usual cuts against one-shot
// synthesis.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "normalizers/normalizer_harness.h"
#include "stream/cut_readings.h"
#include "stream/drawn_words.h"
#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "sx_vesk.h"

namespace {

using sx_test::grouped;
using sx_test::joined_words;
using sx_test::split_words;

// How an amount is written: what stands before the digits and after them
// (a sign, a code, a space), both empty for a plain number.
struct Shape {
  const char* before;
  const char* after;
};

// How the ends of a range that share a scale are written: the sign
// before the first end's digits, the one before the second end's, and
// what follows the second end's scale.
struct SharedShape {
  const char* first_before;
  const char* second_before;
  const char* after;
};

// A context: the text around one amount ("{}" marks it) or two ("{}" then
// "{2}", the two ends of a range, the second the larger).
struct Context {
  const char* text;
};

struct LanguageAmounts {
  const char* language;
  const char* group;    // the thousands mark
  const char* decimal;  // the decimal mark
  std::vector<Shape> shapes;
  std::vector<const char*> scale_letters;  // glued after the digits (k, M, bn)
  std::vector<const char*> scale_words;    // set apart after the digits
  std::vector<Context> contexts;
  // Three decimals or more after a sign read as decimals whatever the
  // whole part ($3.459); else only after a whole part of 0 (€0,015).
  bool long_decimals_any = false;
  // Ranges whose ends share one scale written once, after the second end
  // ($2.5-3 million, 2,5 bis 3 Mio. €): how the ends are written, the
  // scales (with the space before them where the language sets them
  // apart) and the contexts ("{}" the first end, "{2}" the second).
  std::vector<SharedShape> shared_shapes = {};
  std::vector<const char*> shared_scales = {};
  std::vector<Context> shared_contexts = {};
};

std::vector<Context> shared_contexts(const char* to, const char* per_unit, const char* frame) {
  std::vector<Context> out = {
      {"{}-{2}"},  {"{}–{2}"}, {"{}~{2}"}, {"{} - {2}"}, {"~{}"},
      {">{}"},     {"<{}"},    {"({})"},     {"\"{}\""},
      {"[{}]"},    {"{}+"},
  };
  out.push_back({to});
  out.push_back({per_unit});
  out.push_back({frame});
  return out;
}

// The shared-scale ranges of each language: the dashes glued and set
// apart, its word for "to", and a sentence around them.
void add_shared_scales(LanguageAmounts* l) {
  const std::string language = l->language;
  auto contexts = [l](const char* to, const char* frame) {
    l->shared_contexts = {{"{}-{2}"}, {"{}–{2}"}, {"{} - {2}"}, {to}, {frame}};
  };
  if (language == "en") {
    l->shared_shapes = {{"$", "", ""}, {"$", "$", ""}, {"€", "€", ""}, {"", "", " USD"}};
    l->shared_scales = {" million", " billion"};
    contexts("{} to {2}", "It costs {}-{2} today.");
  } else if (language == "de") {
    l->shared_shapes = {{"", "", " €"}, {"", "", " EUR"}};
    l->shared_scales = {" Millionen", " Mio.", " Milliarden"};
    contexts("{} bis {2}", "Es kostet {}-{2} heute.");
  } else if (language == "fr") {
    l->shared_shapes = {{"", "", " €"}, {"", "", " de €"}, {"", "", " d'€"}};
    l->shared_scales = {" millions", " milliards"};
    contexts("{} à {2}", "Ça coûte {}-{2} aujourd'hui.");
  } else if (language == "es") {
    l->shared_shapes = {{"", "", " €"}, {"", "", " de €"}, {"$", "", ""}};
    l->shared_scales = {" millones"};
    contexts("{} a {2}", "Cuesta {}-{2} hoy.");
  } else if (language == "it") {
    l->shared_shapes = {{"", "", " €"}, {"", "", " di €"}, {"€", "", ""}};
    l->shared_scales = {" milioni", " miliardi"};
    contexts("{} a {2}", "Costa {}-{2} oggi.");
  } else if (language == "pt") {
    l->shared_shapes = {{"R$ ", "", ""}, {"R$ ", "R$ ", ""}, {"R$", "R$", ""}, {"", "", " €"}, {"", "", " de €"}};
    l->shared_scales = {" milhões", " bilhões"};
    contexts("{} a {2}", "Custa {}-{2} hoje.");
  } else if (language == "ko") {
    l->shared_shapes = {{"", "", " 원"}, {"", "", "원"}};
    l->shared_scales = {"백만", "억"};
    contexts("{}에서 {2}", "가격은 {}-{2} 입니다.");
  } else if (language == "ja") {
    l->shared_shapes = {{"", "", "円"}};
    l->shared_scales = {"万", "億"};
    contexts("{}から{2}", "価格は{}-{2}です。");
  }
}

std::vector<LanguageAmounts> languages() {
  LanguageAmounts en{.language = "en",
                     .group = ",",
                     .decimal = ".",
                     .shapes = {{"$", ""}, {"€", ""}, {"£", ""}, {"", ""}, {"", " USD"}},
                     .scale_letters = {"k", "K", "M", "bn"},
                     .scale_words = {"million", "billion"},
                     .contexts = shared_contexts("{} to {2}", "{}/month", "It costs {} today."),
                     .long_decimals_any = true};
  for (const char* c : {"{}/mo", "{}/yr", "{}/h", "{}-ish", "{}—{2}"}) en.contexts.push_back({c});
  std::vector<LanguageAmounts> out = {
      en,
      {.language = "de",
       .group = ".",
       .decimal = ",",
       .shapes = {{"", " €"}, {"", "€"}, {"$", ""}, {"", " EUR"}, {"", ""}},
       .scale_letters = {},
       .scale_words = {"Millionen", "Milliarden"},
       .contexts = shared_contexts("{} bis {2}", "{}/Monat", "Es kostet {} heute.")},
      {.language = "fr",
       .group = " ",
       .decimal = ",",
       .shapes = {{"", " €"}, {"", "€"}, {"", " $"}, {"", ""}},
       .scale_letters = {},
       .scale_words = {"millions", "milliards"},
       .contexts = shared_contexts("{} à {2}", "{}/mois", "Ça coûte {} aujourd'hui.")},
      {.language = "es",
       .group = ".",
       .decimal = ",",
       .shapes = {{"", " €"}, {"", "€"}, {"$", ""}, {"", ""}},
       .scale_letters = {},
       .scale_words = {"millones"},
       .contexts = shared_contexts("{} a {2}", "{}/mes", "Cuesta {} hoy.")},
      {.language = "it",
       .group = ".",
       .decimal = ",",
       .shapes = {{"", " €"}, {"", "€"}, {"€", ""}, {"", ""}},
       .scale_letters = {},
       .scale_words = {"milioni", "miliardi"},
       .contexts = shared_contexts("{} a {2}", "{}/mese", "Costa {} oggi.")},
      // R$ is written glued and, as Brazilian prices are, set apart.
      {.language = "pt",
       .group = ".",
       .decimal = ",",
       .shapes = {{"R$", ""}, {"R$ ", ""}, {"", " €"}, {"", "€"}, {"", ""}},
       .scale_letters = {},
       .scale_words = {"milhões", "bilhões"},
       .contexts = shared_contexts("{} a {2}", "{}/mês", "Custa {} hoje.")},
      {.language = "ko",
       .group = ",",
       .decimal = ".",
       .shapes = {{"", "원"}, {"₩", ""}, {"$", ""}, {"", ""}},
       .scale_letters = {},
       .scale_words = {},
       .contexts = shared_contexts("{}에서 {2}", "{}/월", "가격은 {} 입니다."),
       .long_decimals_any = true},
      {.language = "ja",
       .group = ",",
       .decimal = ".",
       .shapes = {{"", "円"}, {"¥", ""}, {"$", ""}, {"", ""}},
       .scale_letters = {},
       .scale_words = {},
       .contexts = shared_contexts("{}から{2}", "{}/月", "価格は{}です。"),
       .long_decimals_any = true},
  };
  // Japanese: the em dash between amounts, and the wave dash of a price
  // "from" with nothing after it.
  out.back().contexts.push_back({"{}—{2}"});
  out.back().contexts.push_back({"価格は{}〜です。"});
  for (LanguageAmounts& l : out) add_shared_scales(&l);
  return out;
}

// One drawn amount: its number written with marks, the scale after it
// (glued letter or spaced word, or none) and its shape.
struct Amount {
  std::string number;
  std::string scale;  // written right after the number ("k", " million")
  Shape shape;
  std::string text() const { return shape.before + number + scale + shape.after; }
  // The same amount with its number written as `plain` (a reference).
  std::string with(const std::string& plain) const { return shape.before + plain + scale + shape.after; }
};

// Draws an amount of the language: a whole number up to millions written
// with groups, perhaps cents or tenths (after a sign) or one or two
// decimals (a plain number), or a small or grouped number with a scale.
Amount draw_amount(const LanguageAmounts& l, std::mt19937& rng, bool allow_scale, const Shape* shape = nullptr) {
  Amount a;
  a.shape = shape != nullptr ? *shape : l.shapes[rng() % l.shapes.size()];
  const bool money = a.shape.before[0] != '\0' || a.shape.after[0] != '\0';
  const int kind = static_cast<int>(rng() % 6);
  const std::vector<const char*>& letters = l.scale_letters;
  const std::vector<const char*>& words = l.scale_words;
  if (allow_scale && kind == 0 && !letters.empty() && a.shape.after[0] == '\0') {
    a.number = std::to_string(1 + rng() % 999);
    if (rng() % 2 == 0) a.number += std::string(l.decimal) + std::to_string(1 + rng() % 9);
    a.scale = letters[rng() % letters.size()];
    return a;
  }
  if (allow_scale && kind == 1 && !words.empty()) {
    a.number = std::to_string(1 + rng() % 99);
    if (rng() % 2 == 0) a.number += std::string(l.decimal) + std::to_string(1 + rng() % 9);
    a.scale = std::string(" ") + words[rng() % words.size()];
    return a;
  }
  static const uint64_t kTops[] = {999, 9999, 99999, 999999, 9999999};
  a.number = grouped(1000 + rng() % kTops[rng() % 5], l.group);
  if (allow_scale && kind == 4 && !words.empty()) {
    // A grouped number before a scale word (1,500 million).
    a.scale = std::string(" ") + words[rng() % words.size()];
    return a;
  }
  if (kind == 3 && money) {
    // Tenths with a sign, read as a number and not as cents.
    a.number += l.decimal + std::to_string(rng() % 10);
    return a;
  }
  if (kind == 5 && money) {
    // Three or four decimals with a sign, after a whole part of 0 or, where
    // the language reads them so, any small one ($0.002, $3.459).
    const std::string whole = l.long_decimals_any && rng() % 2 == 0 ? std::to_string(1 + rng() % 99) : "0";
    std::string decimals = std::to_string(1 + rng() % 9999);
    while (decimals.size() < 3 + rng() % 2) decimals = "0" + decimals;
    a.number = whole + l.decimal + decimals;
    return a;
  }
  if (kind == 2) {
    // Cents with a sign, tenths or hundredths without.
    const int places = money ? 2 : 1 + static_cast<int>(rng() % 2);
    std::string decimals = std::to_string(rng() % (places == 2 ? 100 : 10));
    while (static_cast<int>(decimals.size()) < places) decimals = "0" + decimals;
    a.number += l.decimal + decimals;
  }
  return a;
}

// The value of a drawn number of the language (for ordering only): its
// group marks left out, the digits after its decimal mark a fraction.
double value_of(const std::string& number, const char* decimal) {
  const size_t mark = number.rfind(decimal);
  double whole = 0, scale = 1;
  for (size_t i = 0; i < number.size(); ++i) {
    const char c = number[i];
    if (c < '0' || c > '9') continue;
    whole = whole * 10 + (c - '0');
    if (mark != std::string::npos && i > mark) scale *= 10;
  }
  return whole / scale;
}

std::string put(const std::string& context, const std::string& first, const std::string& second) {
  std::string out = context;
  const size_t two = out.find("{2}");
  if (two != std::string::npos) out.replace(two, 3, second);
  out.replace(out.find("{}"), 2, first);
  return out;
}

// `reading` with the first run of `from`'s words at or after `start`
// replaced by `to`'s; false when the run is not there. *next is where the
// search for a later run goes on.
bool replace_run(std::vector<std::string>* reading, const std::vector<std::string>& from,
                 const std::vector<std::string>& to, size_t start, size_t* next) {
  if (from.empty()) return false;
  for (size_t at = start; at + from.size() <= reading->size(); ++at) {
    if (!std::equal(from.begin(), from.end(), reading->begin() + static_cast<std::ptrdiff_t>(at))) continue;
    reading->erase(reading->begin() + static_cast<std::ptrdiff_t>(at),
                   reading->begin() + static_cast<std::ptrdiff_t>(at + from.size()));
    reading->insert(reading->begin() + static_cast<std::ptrdiff_t>(at), to.begin(), to.end());
    *next = at + to.size();
    return true;
  }
  return false;
}

// Forms a context changes as the language writes them: French DE elides
// before UN (MOINS D'UN MILLION), Korean glues the particle of the range
// to the currency word (10원에서). The words are compared with these
// undone.
std::string undone(const std::string& language, std::string words) {
  auto replace_all = [&words](const std::string& from, const std::string& to) {
    for (size_t at = words.find(from); at != std::string::npos; at = words.find(from, at + to.size())) {
      words.replace(at, from.size(), to);
    }
  };
  if (language == "fr") replace_all("D'UN", "DE UN");
  if (language == "ko") {
    for (const char* word : {"원", "달러", "센트"}) replace_all(std::string(word) + "에서", std::string(word) + " 에서");
  }
  return words;
}

// One text of the draw: the context with the amounts put in, and the words
// it must read as (empty when the context around the reference reads
// without the reference's words, which the test reports apart).
struct Drawn {
  std::string text;
  std::string expected;
  std::string reference;
};

Drawn expectation(sx_test_norm::LanguageHarness& h, const std::string& language, const Context& c, const Amount& a, const Amount& b) {
  Drawn d;
  const bool two = std::string(c.text).find("{2}") != std::string::npos;
  d.text = put(c.text, a.text(), b.text());
  const std::string ref_a = a.with("10"), ref_b = b.with("20");
  d.reference = put(c.text, ref_a, ref_b);
  std::vector<std::string> reading = split_words(undone(language, h.speak(d.reference.c_str())));
  size_t next = 0;
  if (!replace_run(&reading, split_words(h.speak(ref_a.c_str())), split_words(h.speak(a.text().c_str())), 0,
                   &next)) {
    return d;
  }
  if (two && !replace_run(&reading, split_words(h.speak(ref_b.c_str())), split_words(h.speak(b.text().c_str())),
                          next, &next)) {
    return d;
  }
  d.expected = joined_words(reading);
  return d;
}

// The draw of one language: every context with `per_context` amounts each.
std::vector<std::pair<const Context*, std::pair<Amount, Amount>>> draw(const LanguageAmounts& l, int per_context,
                                                                        uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<std::pair<const Context*, std::pair<Amount, Amount>>> out;
  for (const Context& c : l.contexts) {
    for (int i = 0; i < per_context; ++i) {
      const bool range = std::string(c.text).find("{2}") != std::string::npos;
      // The ends of a range are one written word each: a scale word set
      // apart after the second end would read for both.
      Amount a = draw_amount(l, rng, true);
      while (range && !a.scale.empty() && a.scale[0] == ' ') a = draw_amount(l, rng, true);
      // The second end: the same shape and scale, another number.
      Amount b = a;
      if (range) {
        Amount other = draw_amount(l, rng, !a.scale.empty(), &a.shape);
        while (other.scale.empty() != a.scale.empty() || (!other.scale.empty() && other.scale[0] == ' ')) {
          other = draw_amount(l, rng, !a.scale.empty(), &a.shape);
        }
        b.number = other.number;
        // A falling pair may be a score: the larger end comes second.
        if (value_of(b.number, l.decimal) < value_of(a.number, l.decimal)) std::swap(a.number, b.number);
      }
      out.push_back({&c, {a, b}});
    }
  }
  return out;
}

// One drawn range that shares a scale: the context with its ends put in,
// and the first end's number written alone.
struct SharedRange {
  const Context* context;
  std::string text;
  std::string first_number;
  // The second end as it reads alone: with its scale and what follows it,
  // and the first end's sign where it has none of its own.
  std::string second;
};

// A number of up to `top` whole, perhaps with tenths.
std::string small_number(const LanguageAmounts& l, std::mt19937& rng, uint32_t top) {
  std::string n = std::to_string(1 + rng() % top);
  if (rng() % 2 == 0) n += std::string(l.decimal) + std::to_string(1 + rng() % 9);
  return n;
}

// The shared-scale draw of one language: every context with `per_context`
// ranges each, the first end the smaller.
std::vector<SharedRange> draw_shared(const LanguageAmounts& l, int per_context, uint32_t seed) {
  std::mt19937 rng(seed);
  std::vector<SharedRange> out;
  for (const Context& c : l.shared_contexts) {
    for (int i = 0; i < per_context; ++i) {
      const SharedShape& shape = l.shared_shapes[rng() % l.shared_shapes.size()];
      std::string first = small_number(l, rng, 99), second = small_number(l, rng, 999);
      while (value_of(second, l.decimal) <= value_of(first, l.decimal)) second = small_number(l, rng, 999);
      SharedRange r;
      r.context = &c;
      r.first_number = first;
      const std::string rest =
          second + l.shared_scales[rng() % l.shared_scales.size()] + shape.after;
      r.second = (shape.second_before[0] != '\0' ? shape.second_before : shape.first_before) + rest;
      r.text = put(c.text, shape.first_before + first, shape.second_before + rest);
      out.push_back(r);
    }
  }
  return out;
}

// The words a shared-scale range must read as: those the context reads
// around the plain range 10 to 20, with 10's words replaced by the first
// end's number read alone and 20's by the second end read alone (the scale
// and the currency said once, after it). Empty when the plain range does
// not read with its numbers' words.
std::string shared_expectation(sx_test_norm::LanguageHarness& h, const std::string& language, const Context& c,
                               const SharedRange& r) {
  std::vector<std::string> reading = split_words(undone(language, h.speak(put(c.text, "10", "20").c_str())));
  size_t next = 0;
  if (!replace_run(&reading, split_words(h.speak("10")), split_words(h.speak(r.first_number.c_str())), 0, &next) ||
      !replace_run(&reading, split_words(h.speak("20")), split_words(h.speak(r.second.c_str())), next, &next)) {
    return "";
  }
  return joined_words(reading);
}

class AmountContexts : public ::testing::TestWithParam<LanguageAmounts> {};

// The ends of a range that share one scale and currency written after the
// second end read as the first end's number, the range word and the second
// end as alone.
TEST_P(AmountContexts, SharedScaleReadsOnceAfterTheSecondEnd) {
  const LanguageAmounts& l = GetParam();
  sx_test_norm::LanguageHarness h(l.language);
  ASSERT_TRUE(h.ok());
  int wrong = 0, checked = 0;
  for (const SharedRange& r : draw_shared(l, 20, 109)) {
    const Context& c = *r.context;
    const std::string expected = shared_expectation(h, l.language, c, r);
    if (expected.empty()) {
      if (++wrong <= 12) ADD_FAILURE() << l.language << ": the plain range " << put(c.text, "10", "20")
                                      << " reads without its numbers' words";
      continue;
    }
    ++checked;
    const std::string got = undone(l.language, h.speak(r.text.c_str()));
    if (got != undone(l.language, expected) && (++wrong <= 12)) {
      ADD_FAILURE() << l.language << ": " << r.text << "\n  reads    " << got << "\n  expected " << expected;
    }
  }
  EXPECT_EQ(wrong, 0) << l.language << ": " << wrong << " shared-scale ranges read otherwise (of " << checked << ")";
}

TEST_P(AmountContexts, OneShotReadsTheAmountAsAlone) {
  const LanguageAmounts& l = GetParam();
  sx_test_norm::LanguageHarness h(l.language);
  ASSERT_TRUE(h.ok());
  int wrong = 0, checked = 0;
  for (const auto& item : draw(l, 20, 107)) {
    const Drawn d = expectation(h, l.language, *item.first, item.second.first, item.second.second);
    if (d.expected.empty()) {
      if (++wrong <= 12) ADD_FAILURE() << l.language << ": the reference " << d.reference << " reads "
                                      << h.speak(d.reference.c_str()) << ", without its amount's own words";
      continue;
    }
    ++checked;
    const std::string got = undone(l.language, h.speak(d.text.c_str()));
    if (got != undone(l.language, d.expected) && (++wrong <= 12)) {
      ADD_FAILURE() << l.language << ": " << d.text << "\n  reads    " << got << "\n  expected " << d.expected;
    }
  }
  EXPECT_EQ(wrong, 0) << l.language << ": " << wrong << " texts read otherwise (of " << checked << ")";
}

INSTANTIATE_TEST_SUITE_P(Languages, AmountContexts, ::testing::ValuesIn(languages()),
                         [](const ::testing::TestParamInfo<LanguageAmounts>& info) {
                           return std::string(info.param.language);
                         });

class AmountContextsStreamed : public sx_test::CutReadings {};

// A smaller draw of the same texts, streamed in the usual cuts (a few
// two-piece cuts each), hands on the words one-shot synthesis does.
TEST_P(AmountContextsStreamed, DrawReadsAsOneShot) {
  for (const LanguageAmounts& l : languages()) {
    if (std::string(l.language) != GetParam().language) continue;
    for (const auto& item : draw(l, 1, 108)) {
      const std::string text = put(item.first->text, item.second.first.text(), item.second.second.text());
      sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr}, 3);
    }
  }
}

// A smaller draw of the shared-scale ranges, streamed likewise.
TEST_P(AmountContextsStreamed, SharedScaleDrawReadsAsOneShot) {
  for (const LanguageAmounts& l : languages()) {
    if (std::string(l.language) != GetParam().language) continue;
    for (const SharedRange& r : draw_shared(l, 2, 110)) {
      sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{r.text.c_str(), nullptr}, 3);
    }
  }
}

// The rows of the case file's section on amounts beside ranges, rates and
// marks, with the neighbours that keep their reading, read streamed in the
// usual cuts as in one call.
TEST_P(AmountContextsStreamed, CaseRowsReadAsInOneCall) {
  const std::vector<std::string> texts =
      sx_test::case_file_section(GetParam().language, "# ---- amounts read alike beside ranges, rates and marks");
  if (texts.empty()) GTEST_SKIP() << GetParam().language << " has no such rows";
  for (const std::string& text : texts) {
    sx_test::expect_read_in_every_cut(engine_, params_, sx_test::ExpectedReading{text.c_str(), nullptr}, 4);
  }
}

const sx_test::LanguageReadings kLanguageNames[] = {
    {"en", {}}, {"de", {}}, {"fr", {}}, {"es", {}}, {"it", {}}, {"pt", {}}, {"ko", {}}, {"ja", {}},
};

INSTANTIATE_TEST_SUITE_P(Languages, AmountContextsStreamed, ::testing::ValuesIn(kLanguageNames),
                         sx_test::CutReadings::language_name);

}  // namespace
