// A stream hands a phrase on as soon as nothing after it can change how it
// reads, and holds nothing longer: a finished line goes with its line feed
// whatever letters of the next word come in the same piece, an amount at a
// line end and the line after it go on, a telephone number ends at the space
// after it, a run of numbers goes on where its numbers read alike apart.
// Each row is streamed in every usual cut against one-shot synthesis (words,
// pauses and model ids), and in its own pieces against the words it must
// have handed on after each call.
#include <gtest/gtest.h>

#include <string.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "stream/stream_words.h"
#include "support/error_stack.h"
#include "support/generated_engine.h"
#include "sx_vesk.h"

namespace {

using sx_test::Words;

struct Row {
  const char* language;
  // The text, its pieces parted by "|".
  const char* pieces;
  // The words and pauses handed on after each call and after the flush,
  // counted from the start; empty: not checked.
  std::vector<size_t> handed_on;
};

const std::vector<size_t> kLineFeedLatency = {1, 4, 5, 5, 7};

const Row kRows[] = {
    // Amounts with 万 or 億 at a line end, and a code after a number and a
    // line feed: each line is handed on in the call that brings it.
    {"ja", "料金：¥2万\n1. 予約は大切です。\n2. ホテルは大切です。", {20, 20}},
    // A "~" that ends a piece waits for the character after it: a number
    // makes it ABOUT, anything else a pause. The words before it go on as
    // without it.
    {"en", "It takes ~|5 minutes. |Then we go.", {2, 6, 8, 10}},
    {"en", "It takes |5 minutes. |Then we go.", {2, 5, 7, 9}},
    {"en", "Thanks~| see you. |Then we go.", {0, 5, 7, 9}},
    {"de", "Es dauert ~|5 Minuten. |Dann gehen wir.", {2, 6, 8, 10}},
    // (the 〜 between the two amounts reads カラ)
    {"ja", "予算の目安：\n1. 宿泊：¥3万〜¥5万\n2. 食事：¥2万です。\n3. 次は大切です。", {33, 33}},
    {"ja", "料金、¥1億\n\n・9時～18時。次は大切です。", {16, 16}},
    {"ja", "項目7\nUSD 10です。はい！次は大切です。", {14, 14}},
    // A finished line goes with its line feed and the first letters of the
    // next word.
    {"en", "Hi |We.\nE|vening |meeting.", kLineFeedLatency},
    {"de", "Hi |We.\nE|vening |meeting.", kLineFeedLatency},
    {"fr", "Hi |We.\nE|vening |meeting.", kLineFeedLatency},
    {"es", "Hi |We.\nE|vening |meeting.", kLineFeedLatency},
    {"it", "Hi |We.\nE|vening |meeting.", kLineFeedLatency},
    {"pt", "Hi |We.\nE|vening |meeting.", kLineFeedLatency},
    {"ko", "Hi |We.\nE|vening |meeting.", {}},
    {"ja", "Hi |We.\nE|vening |meeting.", {}},
    {"en", "Hi |We.\nOK |then.", {1, 5, 5, 7}},
    // A closing single quote after an end mark.
    {"en", "He |said |‘the |story |we.’\n\n1. |Open |it.", {1, 2, 4, 5, 10, 13, 13, 15}},
    {"en", "He |said |‘really?’", {1, 2, 6, 6}},
    // A telephone number written whole ends at the space after it.
    {"en", "Call |555-123-4567 |today |please.", {1, 1, 14, 14, 16}},
    // A run of numbers goes on once its first three numbers are in view,
    // then a number behind; where the run reads as one number, it waits for
    // its end.
    {"en", "Zimmer |101 |102 |103 |104 |105 |106 |107 |und |so.", {1, 1, 1, 7, 10, 13, 16, 19, 23, 23, 25}},
    {"de", "Zimmer |101 |102 |103 |104 |und |so.", {}},
    {"it", "Zimmer |101 |102 |103 |104 |und |so.", {}},
    // A scale after an amount reads with the currency after it, before a
    // line feed too.
    {"de", "Wir |zahlen |5 |Mio |€ |heute.", {1, 2, 2, 2, 3, 3, 7}},
    {"it", "Abbiamo |2,5 |mln |€ |oggi.", {}},
    {"en", "We |have |5.4 |bn |USD |today.", {}},
    {"en", "Revenue: USD 1.2 million\nok", {}},
    {"en", "A €3.8 thousand.\n2. Next.", {}},
    // The pause at a list line's end, wherever the stream's run begins.
    {"ja", "東京です。\n- ¥12,000\n- 次は大切です。", {}},
    {"ja", "東京です。\n- 03-1234-5678\n- 次は大切です。", {}},
    {"ja", "営業時間:\n1. 9:00〜18:00\n2. 10:00〜17:00です。", {}},
    // A range cut right after its dash keeps its range word.
    {"en", "Ok € 88 –| € 828: ok", {}},
    // In the languages that join thousands parted by spaces, a run of
    // numbers is a row once its first three step evenly, whatever follows
    // (101 102 103 104 106): each number goes on with the one after it (the
    // second with the fourth: a phrase is read without what follows it).
    {"de", "Zimmer |101 |102 |103 |104 |105 |106 |107 |und |so.", {1, 1, 1, 2, 4, 5, 6, 7, 9, 9, 11}},
    {"it", "Zimmer |101 |102 |103 |104 |105 |106 |107 |und |so.", {1, 1, 1, 2, 4, 5, 6, 7, 9, 9, 11}},
    {"fr", "Zimmer |101 |102 |103 |104 |105 |106 |107 |und |so.", {1, 1, 1, 3, 7, 9, 11, 13, 16, 16, 18}},
    {"es", "Zimmer |101 |102 |103 |104 |105 |106 |107 |und |so.", {1, 1, 1, 3, 7, 9, 11, 13, 16, 16, 18}},
    {"pt", "Zimmer |101 |102 |103 |104 |105 |106 |107 |und |so.", {1, 1, 1, 4, 10, 13, 16, 19, 23, 23, 25}},
    {"de", "Zimmer |101 |102 |103 |104 |106 |und |so.", {1, 1, 1, 2, 4, 5, 7, 7, 9}},
    {"fr", "Zimmer |101 |102 |103 |104 |106 |und |so.", {1, 1, 1, 3, 7, 9, 12, 12, 14}},
    {"it", "Zimmer |101 |102 |104 |und |so.", {1, 1, 1, 1, 5, 5, 7}},
    {"es", "Salas |101 |102 |103\nLuego |bien.", {1, 1, 1, 9, 9, 11}},
    {"en", "Rooms |101 |102 |103\nThen |more.", {1, 1, 1, 12, 12, 14}},
    // Its neighbours: thousands, telephone numbers, years.
    {"de", "Wir |zahlen |10 |000 |Euro |heute.", {1, 2, 2, 2, 4, 4, 6}},
    {"pt", "São |1 |234 |567 |pessoas.", {}},
    {"fr", "Il |y |a |1 |234 |567 |personnes.", {}},
    {"de", "Ruf |an: |030 |1234567 |heute.", {}},
    {"it", "Chiama |il |333 |123 |4567 |oggi.", {}},
    {"es", "Llama |al |612 |345 |678 |hoy.", {1, 2, 2, 2, 8, 8, 14}},
    {"pt", "Ligue |para |912 |345 |678 |hoje.", {1, 2, 2, 2, 10, 10, 17}},
    {"fr", "Appelez |le |06 |12 |34 |56 |78 |demain.", {}},
    {"de", "Die |Jahre |1998 |1999 |2000 |und |so.", {}},
    // A telephone number in groups goes on with the word after it, in
    // brackets too, and reads as one-shot in every cut inside it.
    {"en", "Call |555 |123 |4567 |today |please.", {1, 1, 1, 1, 12, 12, 14}},
    {"en", "Call |(555 |123 |4567) |today |please.", {1, 1, 1, 13, 14, 14, 16}},
    {"en", "Call (555 123 4567) today.", {}},
    // A run of short groups may become a telephone number with a group of
    // four digits three groups after a cut: it waits until that cannot be.
    {"en", "Call |01 |23 |45 |67 |8901 |today |ok.", {1, 1, 1, 1, 1, 3, 14, 14, 16}},
    {"de", "Ruf |030 |12 |34 |5678 |an |ok.", {}},
    // The same runs after opening marks and at list and line starts.
    {"de", "Zimmer |(101 |102 |103 |104 |106) |und |so.", {}},
    {"fr", "«101 |102 |103 |104» |et |puis.", {}},
    {"de", "Liste:\n- |101 |102 |103 |104 |und |so.", {}},
    {"de", "1. |101 |102 |103 |104 |und |so.", {}},
    {"en", "“Call |555 |123 |4567” |today |ok.", {}},
    {"en", "(Call |01 |23 |45 |67 |8901) |today |ok.", {}},
    // A word written after a straight quote, or glued after an opening
    // mark, is read as the rules read it with what follows: a currency
    // code, a word asking for a time, a code before a small count.
    {"en", "Happy |'CHF |20 |today.", {1, 1, 1, 1, 7}},
    {"en", "Happy |“CHF |20 |today.", {}},
    {"de", "Wir |treffen |uns |'um |12.58' |heute.", {1, 2, 3, 3, 4, 4, 10}},
    {"pt", "Depois |\"ILS |5 |era |choveu.", {}},
    {"pt", "Nós\n|«ILS |5 |livro |- |ok.", {}},
    {"de", "‘Mai |1994 |war |gut.", {0, 2, 4, 4, 6}},
    {"de", "‚z. |B. |das |hier.", {}},
    {"en", "We |paid |(“$ |5”) |for |tea. |Then |we |walked…", {1, 2, 2, 4, 9, 11, 12, 13, 15, 15}},
    // A code glued to an opening mark is read with that mark: no cut
    // between them ("¡CAD" + " 3").
    {"es", "Esta |¡CAD |3! |cosas", {1, 1, 1, 1, 6}},
    // A comma after a word the analyser read goes on at once, whatever
    // letters of the next word come with it.
    {"ja", "私は会う、水|後でます。", {5, 8, 8}},
    // So does a mark after a word the dictionary lacks.
    {"ja", "東京は|確認、|夜。|大丈夫です。", {0, 4, 6, 10, 10}},
    // A code before a line feed is read as before a space: spelled, whether
    // the stream hands its line on alone or not.
    {"en", "Slowly:\n1. CHF\n2. evening", {}},
    {"en", "Pay NASA\n|now.", {}},
    // A code that the held text ends in may still grow ("US" + "D") and be
    // read with the number before it.
    {"ja", "実は『10 US|D』\n東京は大切です。", {}},
    // An abbreviation written with a space after an opening quote or
    // bracket goes on with the word after it, as it does bare, at list and
    // line starts too.
    {"de", "‚z. |B. |das |hier |ist |gut.", {0, 0, 4, 5, 6, 6, 8}},
    {"de", "(z. |B. |das |hier) |ist |gut.", {0, 0, 4, 6, 7, 7, 9}},
    {"de", "“z. |B. |das |hier” |ist |gut.", {0, 0, 4, 6, 7, 7, 9}},
    {"de", "'z. |B. |das |hier' |ist |gut.", {0, 0, 4, 5, 6, 6, 8}},
    {"de", "Gut.\n|‘z. |B. |das |hier’ |ist |gut.", {3, 3, 3, 7, 9, 10, 10, 12}},
    {"de", "- |(z. |B. |das |hier) |ist |gut.", {0, 0, 0, 4, 6, 7, 7, 9}},
    {"de", "1. |‚z. |B. |das |hier |ist |gut.", {0, 0, 0, 6, 7, 8, 8, 10}},
    {"en", "- |(e.g. |this |one) |is |fine.", {0, 0, 4, 6, 7, 7, 9}},
    {"fr", "Voir |(p. |ex. |ceci |ici) |et |bien.", {1, 1, 4, 5, 7, 8, 8, 10}},
    // Numbers of four digits in a row never join as groups of thousands:
    // each goes on once the next one is whole (after a year word German and
    // English read a year alone otherwise than in a row, so the first two
    // go together).
    {"de", "Die |Jahre |1998 |1999 |2000 |und |2001 |waren |gut.", {1, 2, 2, 2, 4, 6, 6, 8, 8, 10}},
    {"en", "The |years |1998 |1999 |2000 |and |so.", {1, 2, 2, 2, 14, 17, 17, 19}},
    {"fr", "Les |années |1998 |1999 |2000 |puis |bien.", {1, 2, 2, 7, 12, 15, 15, 17}},
    {"es", "Los |años |1998 |1999 |2000 |y |así.", {1, 2, 2, 7, 12, 15, 15, 17}},
    {"it", "Gli |anni |1998 |1999 |2000 |e |così.", {1, 2, 2, 3, 4, 6, 6, 8}},
    {"pt", "Os |anos |1998 |1999 |2000 |e |assim.", {1, 2, 2, 8, 14, 17, 17, 19}},
    {"de", "Zimmer |1001 |1002 |1003 |1004 |und |so.", {1, 1, 2, 3, 4, 6, 6, 8}},
    {"de", "(1998 |1999 |2000) |und |so.", {0, 2, 3, 6, 6, 8}},
    {"de", "Jahre:\n- |1998 |1999 |2000 |und |so.", {3, 3, 4, 5, 7, 7, 9}},
    {"en", "Call |555 |1234 |5678 |today.", {1, 1, 1, 1, 1, 14}},
    // Latin letters arriving in pieces after kana or an ideograph are one
    // word the analyser joins to nothing before them: the word before them
    // goes on at once.
    {"ja", "会議は|L|I|N|E|です。次は大切です。", {0, 2, 2, 2, 2, 13, 13}},
    {"ja", "手続き：配送\n|- |Goo|gle|：設定", {2, 2, 4, 4, 4, 12}},
    {"ja", "はい、|詳しくは|s|u|p|p|o|r|t|@example.com|へ。", {3, 3, 5, 6, 6, 6, 6, 6, 6, 6, 25, 25}},
    // An amount or a telephone number at a line end goes on once the next
    // line's first word is in view: a dash opening a line is a list mark,
    // no range.
    {"ko", "- 가격: 12,000원|\n|- 호|텔|\n|- 식|당|\n|감사합니다.", {1, 1, 1, 1, 6, 6, 6, 8, 8, 10}},
    {"ko", "- 서류: 010-8771-3458|\n|- 비밀번호|.|\n|(010-|1234-5678)", {1, 1, 1, 1, 18, 18, 18, 33}},
    {"en", "Cost: |10 €\n|- |20 € |more.", {}},
    {"ja", "お問い合わせください。|(03)1739-7026|\n|- |次|は|大切です。", {6, 6, 6, 6, 6, 13, 18, 18}},
    {"ja", "料金：¥12,000|\n|- |ホ|テル|です。", {}},
    // A scale with a number after the cut holds nothing before the number.
    {"ko", "항목 5\n가격은 좋아요.\n호텔은 좋아요 20 k m", {9, 12}},
    // A number that the words before it make a year goes on with the token
    // after it, which may still make it a count; where they leave it open
    // it waits only for the words that may decide (an event noun after an
    // article, a participle after an auxiliary, a range's second end).
    {"en", "Since |2019 |I |have |worked |here |every |day.", {1, 1, 4, 5, 6, 7, 8, 8, 10}},
    {"en", "The |1969 |moon |landing |was |watched |by |millions.", {1, 1, 1, 6, 7, 8, 9, 9, 11}},
    {"en", "The |treaty |of |1648 |ended |the |war |in |Europe.", {1, 2, 3, 3, 7, 8, 9, 10, 10, 12}},
    {"en", "By |the |end |of |1999 |it |was |done |at |last.", {1, 2, 3, 4, 4, 8, 9, 10, 11, 11, 13}},
    {"en", "He |was |born |in |1809 |and |lived |long.", {1, 2, 3, 4, 4, 4, 9, 9, 11}},
    {"en", "We |sold |1865 |copies |of |it |today.", {1, 2, 2, 2, 10, 11, 11, 13}},
    {"en", "It |grew |by |1234 |in |a |year |or |so.", {1, 2, 3, 3, 3, 11, 12, 13, 13, 15}},
    {"en", "From |1914 |to |1918 |the |war |raged |on.", {1, 1, 1, 1, 7, 8, 9, 9, 11}},
    {"de", "Seit |2019 |arbeite |ich |hier |sehr |gern.", {1, 1, 3, 4, 5, 6, 6, 8}},
    {"de", "Die |Mauer |fiel |1989 |und |die |Menschen |feierten.", {1, 2, 3, 3, 5, 6, 7, 7, 9}},
    {"de", "Im |Jahr |2020 |blieben |viele |Menschen |zu |Hause.", {1, 2, 2, 4, 5, 6, 7, 7, 9}},
    {"de", "Goethe |wurde |1749 |in |Frankfurt |geboren |und |lebte.", {1, 2, 2, 2, 2, 6, 7, 7, 9}},
    {"de", "Der |Verein |gründete |sich |1962 |in |Berlin |neu.", {1, 2, 3, 4, 4, 4, 7, 7, 9}},
    {"de", "Es |stieg |von |1234 |auf |1500 |im |Jahr.", {1, 2, 3, 3, 5, 5, 7, 7, 9}},
    {"de", "In |den |Jahren |1914 |bis |1918 |herrschte |Krieg.", {1, 2, 3, 3, 3, 3, 7, 7, 9}},
    // From 1100 to 1999 a number is a year where nothing makes it a count:
    // it waits for the token after it, a period's dash or joining word (AND
    // too: born in 1809 and ...) for the second end and the token after
    // that; after a year that a time preposition or a point of time names,
    // a noun after it waits for the word after the noun, which tells a
    // subject (In 1969 astronauts landed) from a count (By 1500 votes he
    // won).
    {"en", "Lincoln |was |president |1861–1865 |and |more.", {1, 2, 3, 3, 11, 11, 13}},
    {"en", "In |1969 |astronauts |landed |on |the |Moon.", {1, 1, 1, 6, 7, 8, 8, 10}},
    {"en", "At |the |end |of |1999 |sales |rose |again.", {1, 2, 3, 4, 4, 4, 9, 9, 11}},
    {"en", "By |1500 |votes |he |won |it.", {1, 1, 1, 7, 8, 8, 10}},
    {"en", "The |Godfather |(1972) |is |a |classic.", {1, 2, 2, 8, 9, 9, 11}},
    {"en", "The |years |1989 |and |1990 |changed |it.", {1, 2, 2, 2, 2, 9, 9, 11}},
    {"en", "They |served |1500 |meals |and |left.", {1, 2, 2, 2, 8, 8, 10}},
    {"en", "It |weighs |1200–1500 |kg |now.", {1, 2, 2, 2, 2, 14}},
    {"en", "From |1914 |to |1918 |people |came |here.", {1, 1, 1, 1, 1, 14, 14, 16}},
    {"en", "We |sold |1500 |and |1600 |books |today.", {1, 2, 2, 2, 7, 7, 7, 14}},
    {"de", "Kolumbus |entdeckte |1492 |Amerika |neu.", {1, 2, 2, 4, 4, 6}},
    {"de", "Er |war |von |1861 |bis |1865 |Präsident |hier.", {1, 2, 3, 3, 3, 3, 7, 7, 9}},
    {"de", "Er |kaufte |sich |1500 |Bücher |heute.", {1, 2, 3, 3, 3, 3, 7}},
    {"de", "Zimmer |1101–1120 |sind |frei.", {1, 1, 5, 5, 7}},
    // A Roman numeral goes on with the token after it, which may name it
    // (the century word); a full stop after it reads as a pause or not by
    // what follows, so German waits for one word more.
    {"en", "World |War |II |ended |in |1945.", {1, 2, 2, 4, 5, 5, 9}},
    {"es", "Felipe |II |reinó |mucho |tiempo.", {1, 1, 3, 4, 4, 6}},
    {"fr", "Louis |XIV |a |régné |longtemps.", {1, 1, 3, 4, 4, 6}},
    {"pt", "No |século |XIX |tudo |mudou.", {1, 2, 2, 4, 4, 6}},
    {"it", "Nel |secolo |XIX |tutto |cambiò.", {1, 2, 2, 4, 4, 6}},
    {"de", "Ludwig |XIV. |war |König |dort.", {1, 1, 1, 5, 5, 7}},
    // The token after it that ends the text with an end or closing mark,
    // or a closing mark glued to it, lets it go on in the call that brings
    // them; a word that a piece may still continue does not.
    {"en", "World |War |II |ended.", {1, 2, 2, 5, 5}},
    {"en", "World |War |II |ended!", {1, 2, 2, 5, 5}},
    {"en", "World |War |II |ended", {1, 2, 2, 2, 4}},
    {"en", "World |War |II\n", {1, 2, 2, 4}},
    {"en", "In |the |XXI |century.", {1, 2, 2, 6, 6}},
    {"en", "(World |War |II)", {2, 3, 5, 5}},
    {"es", "Felipe |II |reinó.", {1, 1, 4, 4}},
    {"de", "Ludwig |XIV. |regierte.", {1, 1, 5, 5}},
    {"fr", "Louis |XIV |régna.", {1, 1, 4, 4}},
    {"en", "See |Chapter |II |p. |5 |now.", {}},
    {"en", "He |said |“World |War |II” |ok.", {}},
    // A scale that a comma, a line feed or (written as a word) a full stop
    // ends takes no sign after it: the amount goes on at once. A dotted
    // abbreviation still waits for the sign.
    {"de", "Es |sind |5 |Millionen, |dann |mehr.", {1, 2, 2, 5, 6, 6, 8}},
    {"de", "Es |sind |5 |Millionen.| Dann |mehr.", {1, 2, 2, 2, 6, 6, 8}},
    {"de", "Es |sind |5 |Mio\n|Dann |mehr.", {1, 2, 2, 5, 6, 6, 8}},
    {"de", "Es |sind |5 |Mio. |€ |heute.", {1, 2, 2, 3, 4, 4, 7}},
    // A code that is also a word waits before a number for the token after
    // the number, which may be a scale ("PHP 8 bn" is money): it is handed
    // on once, whatever one-letter piece comes next.
    {"en", "PHP 8 |b|rings types.", {0, 0, 1, 5}},
    {"en", "PHP 8 |b|n now.", {0, 0, 0, 6}},
    {"en", "We use TRY 3 |b|locks.", {2, 2, 2, 6}},
    // A number after a straight or curly single quote is a number of its
    // run, as after any opening mark: a telephone number reads its digits.
    {"en", "Call |‘283 |262 |6565’ |now.", {1, 1, 1, 1, 1, 15}},
    {"en", "Call |'01 |23 |45 |67 |8901' |today |ok.", {1, 1, 1, 1, 1, 4, 16, 16, 18}},
    {"en", "Rooms |'101 |102 |103' |then.", {}},
    // A scale abbreviation with its sign before a closing mark reads as
    // bare, in every cut.
    {"de", "Es kostet (5 Mio €) heute.", {}},
    {"de", "Es kostet „5 Mio €“ heute.", {}},
    {"de", "Es |kostet |(5 |Mio |€) |heute.", {1, 2, 2, 2, 4, 4, 9}},
    {"en", "It costs (5 bn USD) now.", {}},
    {"es", "Cuesta (5 M €) hoy.", {}},
    {"fr", "Il coûte « 18 Md € » ici.", {}},
    {"en", "A ‘57 bn EUR’ b.", {}},
    {"fr", "‘6 Md €?", {}},
    {"it", "'43 mld €'", {}},
    // A word with a quote glued before it that went on before the cut is
    // the next phrase's left context as one-shot synthesis sees it: the
    // quote is cut off the word, which then asks for an ordinal or names a
    // price ('zum 13. Mal', 'costs COP 99), at a line start, with the
    // quote never closed, or closed calls later.
    {"de", "Es war 'zum |13. |Mal' schön.", {2, 3, 3, 7}},
    {"de", "Es |war |'zum |13. |Mal' |schön.", {1, 2, 2, 3, 3, 3, 7}},
    {"de", "Er wohnt 'im |XXI. |Jahrhundert' dort.", {2, 3, 3, 7}},
    {"de", "Er |wohnt |‘im |XXI. |Jahrhundert’ |dort.", {1, 2, 4, 4, 4, 4, 9}},
    {"en", "'costs |COP |99", {0, 1, 1, 5}},
    {"en", "‘costs |COP |99’ |now.", {2, 2, 2, 2, 9}},
    {"de", "Gut.\n|'zum |13. |Mal' |schön.", {3, 3, 4, 4, 4, 8}},
    {"de", "'zum |13. |Mal |schön.", {0, 1, 1, 1, 5}},
    {"de", "Es |war |'schön |am |13. |Mai' |dort.", {1, 2, 2, 4, 4, 4, 4, 9}},
    {"de", "Er |kam |'als |3. |Sieger' |an.", {1, 2, 2, 3, 3, 3, 7}},
    {"es", "Dijo |'Felipe |II' |hoy.", {1, 1, 2, 2, 6}},
    {"pt", "No |'século |XIX' |tudo.", {1, 1, 2, 2, 6}},
    // A Korean score whose first number is not smaller needs no word after
    // it and goes on with its sentence; a rising one waits for the word
    // after its particle, which may speak of a game (1-2로 졌다).
    {"ko", "우리 |팀이 |2-1로 |이겼다. |다음입니다.", {1, 2, 2, 8, 8, 10}},
    {"ko", "(우리 |팀이 |3-1로 |앞섰다.) |다음입니다.", {2, 3, 3, 10, 10, 12}},
    {"ko", "우리 |팀이 |1-2로 |졌다. |다음입니다.", {1, 2, 2, 8, 8, 10}},
    // Its neighbours: an apostrophe inside or ending a word.
    {"en", "I |don't |pay |COP |99 |now.", {1, 2, 3, 3, 3, 3, 9}},
    {"en", "We |play |rock |'n' |roll |in |1998 |3 |times.", {1, 2, 3, 3, 5, 6, 6, 6, 6, 15}},
    {"en", "The |students' |books |cost |COP |99.", {1, 2, 3, 4, 4, 4, 9}},
    {"en", "We |are |goin' |home |in |1998.", {1, 2, 3, 4, 5, 5, 9}},
    {"fr", "C'est |l'homme |du |'XIXe |siècle' |ici.", {1, 2, 3, 3, 5, 5, 7}},
    // A finished Korean sentence goes on at its mark, whatever is glued
    // before it (a number, a counter, the copula), with the space or line
    // feed after the mark, though its next sentence is one word.
    {"ko", "가격은 |5,000원입니다. |감사합니다.", {1, 4, 4, 6}},
    {"ko", "총 |3개입니다. |감사합니다.", {1, 4, 4, 6}},
    {"ko", "답은 |8입니다.\n|감사합니다.", {1, 5, 5, 7}},
    {"ko", "답은| 8입니다.\n감사합니다.", {0, 5, 7}},
    // A comma after a counted noun ends the year's clause, the space after
    // it in the same piece too.
    {"de", "Er |malte |1211 |Gemälde, |viele |davon |sind |verloren.", {1, 2, 2, 5, 6, 7, 8, 8, 10}},
    // A year and the word after it go on once the word after them is whole,
    // in the languages whose search leaves the spaces after a number open.
    {"fr", "Le |pont |a |été |achevé |en |1889 |et |il |est |encore |utilisé.",
     {1, 2, 3, 4, 5, 6, 6, 6, 13, 14, 15, 15, 17}},
    {"es", "El |puente |se |terminó |en |1889 |y |todavía |se |usa", {1, 2, 3, 4, 5, 5, 5, 12, 13, 13, 14}},
    // After an auxiliary, a year goes on once its participle or a joining
    // word past the first shows, as a year before a joining word does.
    {"de", "Die |Brücke |wurde |1146 |fertiggestellt |und |wird |noch |genutzt.", {1, 2, 3, 3, 5, 6, 7, 8, 8, 10}},
    {"de", "Die |Brücke |wurde |1146 |vollendet |und |wird |noch |genutzt.", {1, 2, 3, 3, 3, 6, 7, 8, 8, 10}},
    {"de", "Der |Preis |wurde |1500 |festgelegt |und |gilt |noch.", {1, 2, 3, 3, 5, 6, 7, 7, 9}},
    {"de", "Goethe |wurde |1749 |in |Frankfurt |geboren |und |lebte.", {1, 2, 2, 2, 2, 6, 7, 7, 9}},
    // A word in capitals before end marks that end the text waits for the
    // character after them: a mark glued there joins its written run, which
    // is then read as a word, not spelled.
    {"en", "Is |it |NASA?|) |Yes.", {1, 2, 2, 5, 5, 7}},
    {"en", "Is |it |NASA? |Yes.", {1, 2, 4, 4, 6}},
    {"en", "Is it the FBI?|) Yes.", {}},
    {"en", "It was 1309 BC?|) Yes.", {}},
    {"en", "It |is |NASA!|” |Yes.", {}},
    {"de", "Ist es die NASA?|) Ja.", {}},
    // A formula's one-letter term after a Japanese mark keeps its minus,
    // however the text is cut after the dash.
    {"ja", "はい、x - 5 >| 2です。", {}},
    {"ja", "条件は「x - 5 >| 2」です。", {}},
    {"ja", "つまり、x - 3| > 0となります。", {}},
    {"ja", "はい、x - |y = 2です。", {}},
    {"ja", "条件：x - 5| > 2", {}},
    // A calculation after an opening single quote waits for its answer.
    {"en", "Well '12 - 4, which is 8.", {}},
    {"en", "'12 - 4, which |is 8?", {}},
    {"en", "‘12 - 4, which is 8.", {}},
    {"de", "'35 - 9, das ist 26?", {}},
    // A "~" glued after an opening quote waits for the character after it.
    {"en", "It takes “~|5 minutes.", {}},
    {"en", "It takes “~|$5.", {}},
    {"it", "Circa “~|56 minuti.", {}},
    // A formula earlier in the sentence, then a range.
    {"es", "(“34 - 2 - 1 = 31”) … ($26 - $35)", {}},
    {"pt", "Dou 7/10 … recomendo 1 - 2\n", {}},
};

class SettledPhrases : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(sx_vesk_synthesize_params_init(&params_), SX_STATUS_SUCCESS);
    ASSERT_EQ(sx_vesk_synthesize_params_set_random_state(params_, 5), SX_STATUS_SUCCESS);
  }
  void TearDown() override { sx_vesk_synthesize_params_delete(params_); }
  sx_vesk_t* engine(const std::string& language) { return engines_.get(language); }

  sx_test::LanguageEngines engines_{true};
  sx_vesk_synthesize_params_t* params_ = nullptr;
};

TEST_F(SettledPhrases, HandedOnInTimeAndReadAsInOneCall) {
  constexpr size_t kByteCuts = 24;
  for (const Row& row : kRows) {
    sx_vesk_t* e = engine(row.language);
    ASSERT_NE(e, nullptr) << row.language;
    const std::vector<std::string> pieces = sx_test::pieces_of(row.pieces);
    const std::string text = sx_test::joined(pieces, "");
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(e, params_, text, &whole))
        << row.language << " " << text << ": " << ::testing::PrintToString(sx_test::take_error_messages());
    std::vector<sx_test::Cut> cuts = sx_test::usual_cuts(text, kByteCuts);
    if (pieces.size() > 1) cuts.push_back({"its pieces", pieces});
    const std::vector<sx_test::Difference> found = sx_test::differences(e, params_, whole, cuts);
    for (size_t k = 0; k < found.size() && k < 3; ++k)
      ADD_FAILURE() << sx_test::describe(row.language, found[k], whole);
    if (row.handed_on.empty()) continue;
    int failed = 0;
    std::vector<size_t> counts;
    size_t count = 0;
    for (const Words& call : sx_test::streamed_words_per_call(e, params_, pieces, &failed)) {
      count += call.size();
      counts.push_back(count);
    }
    EXPECT_EQ(failed, 0) << row.language << " " << text;
    EXPECT_EQ(counts, row.handed_on) << row.language << " \"" << sx_test::joined(pieces, "\" + \"") << "\"";
  }
}

// A year, or a Korean score, goes on a character a call and in a model's
// pieces as word by word: once the text up to `prefix` has come (in the
// model's pieces, the piece that ends past it too), at least `words` words
// and pauses are handed on.
struct Latency {
  const char* language;
  const char* text;
  const char* prefix;
  size_t words;
};

const Latency kLatencies[] = {
    {"ko", "가격은 5,000원입니다. 감사합니다.", "가격은 5,000원입니다. ", 4},
    {"ko", "답은 8입니다.\n감사합니다.", "답은 8입니다.\n", 5},
    {"ko", "12 - 4는 8입니다. 네.", "12 - 4는 8입니다. ", 7},
    {"ko", "10 - 3은 7이에요. 네.", "10 - 3은 7이에요. ", 7},
    {"en", "Since 2019 I have worked here every day.", "Since 2019 I have ", 5},
    {"en", "The treaty of 1648 ended the war in Europe.", "The treaty of 1648 ended the ", 8},
    {"en", "He was born in 1809 and lived long.", "He was born in 1809 and lived ", 9},
    {"en", "We sold 1865 copies of it today.", "We sold 1865 copies of it ", 11},
    {"en", "World War II ended.", "World War II ended.", 5},
    {"de", "Die Mauer fiel 1989 und die Menschen feierten.", "Die Mauer fiel 1989 und die ", 6},
    {"de", "Im Jahr 2020 blieben viele Menschen zu Hause.", "Im Jahr 2020 blieben viele ", 5},
    {"de", "Goethe wurde 1749 in Frankfurt geboren und lebte.", "Goethe wurde 1749 in Frankfurt geboren und ", 7},
    {"ko", "우리 팀이 2-1로 이겼다. 다음입니다.", "우리 팀이 2-1로 이겼다. ", 8},
};

TEST_F(SettledPhrases, YearsAndScoresGoOnAsSoonInEveryCut) {
  for (const Latency& row : kLatencies) {
    sx_vesk_t* e = engine(row.language);
    ASSERT_NE(e, nullptr) << row.language;
    const std::string text = row.text;
    const size_t prefix = strlen(row.prefix);
    for (const std::vector<std::string>& pieces : {sx_test::character_pieces(text), sx_test::model_pieces(text)}) {
      int failed = 0;
      const std::vector<Words> calls = sx_test::streamed_words_per_call(e, params_, pieces, &failed);
      EXPECT_EQ(failed, 0) << row.text;
      size_t length = 0, count = 0;
      for (size_t i = 0; i < pieces.size() && length < prefix; ++i) {
        length += pieces[i].size();
        count += calls[i].size();
      }
      EXPECT_GE(count, row.words) << row.language << " \"" << sx_test::joined(pieces, "\" + \"") << "\"";
    }
  }
}

// A run of numbers glued to an opening single quote, bare or inside brackets
// or other quotes, is said once, as in one call, whatever the cut, a cut
// right before the closing quote among them:
// the number the quote opens is a number of the run there too, so the
// numbers the stream handed on before the quote closes never join the
// next one as a number's thousands. Beside them their neighbours: the run
// bare and after a guillemet, and a number whose thousands a space parts,
// in quotes, which still reads as one number. Each row gives the words and
// pauses handed on after each call and after the flush, fed word by word,
// as a language model sends it and a character a call.
struct QuotedRun {
  const char* language;
  const char* pieces;  // word by word, parted by "|"
  std::vector<size_t> words, model, characters;
};

const QuotedRun kQuotedRuns[] = {
    {"es", "Mira |‘700 |701 |702 |703’ |ahora.", {1, 1, 1, 5, 7, 7, 12}, {0, 1, 1, 1, 5, 7, 7, 12},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 5, 5, 5, 5, 7, 7, 7, 7, 7, 7, 7, 12}},
    {"fr", "'700 |701 |702 |703' |maintenant.", {0, 0, 6, 9, 9, 15}, {0, 0, 0, 0, 6, 6, 9, 9, 15},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 6, 6, 6, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 15}},
    {"de", "Zimmer |'700 |701 |702 |703' |und |so.", {1, 1, 1, 4, 5, 8, 8, 10}, {0, 1, 1, 1, 1, 1, 4, 4, 5, 8, 8, 10},
     {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 5, 5, 5, 5, 8, 8, 8, 8, 10}},
    {"it", "Stanze |‚700 |701 |702 |703‘ |e |così.", {1, 1, 1, 4, 5, 8, 8, 10}, {0, 1, 1, 1, 4, 5, 8, 8, 10},
     {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 4, 4, 5, 5, 8, 8, 8, 8, 8, 8, 10}},
    {"pt", "Salas |'700 |701 |702 |703' |e |assim.", {1, 1, 1, 6, 9, 14, 14, 16}, {0, 1, 1, 1, 1, 1, 6, 6, 9, 14, 14, 16},
     {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 6, 6, 6, 6, 9, 9, 14, 14, 14, 14, 14, 14, 14, 16}},
    // The single quotes inside brackets or other quotes, all glued to the
    // run's first number.
    {"es", "Mira |['682 |683 |684 |685'] |ya.", {1, 1, 1, 11, 15, 15, 23}, {0, 1, 1, 1, 1, 1, 1, 11, 11, 11, 15, 15, 23},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 11, 11, 11, 11, 11, 11, 15, 15, 15, 15, 23}},
    {"es", "Mira |(“'288 |289 |290 |291'”) |ya.", {1, 1, 1, 12, 14, 14, 23}, {0, 1, 1, 1, 1, 1, 1, 1, 12, 12, 12, 12, 14, 14, 23},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12, 12, 12, 12, 12, 12, 12, 14, 14, 14, 14, 23}},
    {"fr", "Voir |(“'288 |289 |290 |291'”) |maintenant.", {1, 1, 1, 12, 15, 15, 23},
     {0, 1, 1, 1, 1, 1, 1, 1, 12, 12, 12, 12, 15, 15, 23},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 12, 12, 12, 12, 12, 12, 12, 15, 15, 15, 15, 15, 15, 15, 15, 15,
      15, 15, 15, 23}},
    {"de", "Siehe |(“'288 |289 |290 |291'”) |jetzt.", {1, 1, 1, 6, 7, 7, 13}, {0, 1, 1, 1, 1, 1, 1, 1, 6, 6, 6, 6, 7, 7, 13},
     {0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 6, 6, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 7, 7, 13}},
    {"it", "Vedi |('682 |683 |684 |685') |ora.", {1, 1, 1, 5, 6, 6, 11}, {0, 1, 1, 1, 1, 1, 1, 5, 5, 5, 6, 6, 11},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 11}},
    {"pt", "Veja |['682 |683 |684 |685'] |agora.", {1, 1, 1, 13, 18, 18, 27}, {0, 1, 1, 1, 1, 1, 1, 13, 13, 13, 18, 18, 27},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 13, 13, 13, 13, 13, 13, 18, 18, 18, 18, 18, 18, 18, 27}},
    // Neighbours.
    {"es", "Mira |700 |701 |702 |703 |ahora.", {1, 1, 1, 2, 6, 6, 10}, {0, 1, 1, 1, 2, 6, 6, 10},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 6, 6, 6, 6, 6, 6, 6, 10}},
    {"fr", "700 |701 |702 |703 |maintenant.", {0, 0, 2, 8, 8, 13}, {0, 0, 0, 2, 8, 8, 13},
     {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 2, 2, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 13}},
    {"es", "Mira |«700 |701 |702 |703» |ahora.", {1, 2, 2, 3, 3, 3, 12}, {0, 1, 1, 1, 1, 2, 3, 3, 3, 3, 12},
     {0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 12}},
    {"fr", "Il |y |a |'5 |000' |personnes.", {1, 2, 3, 3, 3, 3, 11}, {0, 1, 2, 3, 3, 3, 3, 3, 3, 3, 11},
     {0, 0, 1, 1, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 11}},
    {"es", "Son |‘12 |345’ |personas.", {1, 1, 1, 1, 10}, {0, 1, 1, 1, 1, 10},
     {0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 10}},
};

TEST_F(SettledPhrases, QuotedRunOfNumbersSaidOnceInEveryCut) {
  for (const QuotedRun& row : kQuotedRuns) {
    sx_vesk_t* e = engine(row.language);
    ASSERT_NE(e, nullptr) << row.language;
    const std::vector<std::string> pieces = sx_test::pieces_of(row.pieces);
    const std::string text = sx_test::joined(pieces, "");
    sx_test::Reading whole;
    ASSERT_TRUE(sx_test::one_shot_reading(e, params_, text, &whole)) << row.language << " " << text;
    const std::vector<sx_test::Difference> found = sx_test::differences(e, params_, whole, sx_test::usual_cuts(text));
    for (size_t k = 0; k < found.size() && k < 3; ++k)
      ADD_FAILURE() << sx_test::describe(row.language, found[k], whole);
    const std::pair<std::vector<std::string>, const std::vector<size_t>*> cuts[] = {
        {pieces, &row.words}, {sx_test::model_pieces(text), &row.model}, {sx_test::character_pieces(text), &row.characters}};
    for (const auto& cut : cuts) {
      int failed = 0;
      std::vector<size_t> counts;
      size_t count = 0;
      for (const Words& call : sx_test::streamed_words_per_call(e, params_, cut.first, &failed)) {
        count += call.size();
        counts.push_back(count);
      }
      EXPECT_EQ(failed, 0) << row.language << " " << text;
      EXPECT_EQ(counts, *cut.second) << row.language << " \"" << sx_test::joined(cut.first, "\" + \"") << "\"";
    }
  }
}

// A Japanese budget list past the character limit, a character a call: no
// call fails, and every line is handed on before the next line ends.
TEST_F(SettledPhrases, LongJapaneseListFedACharacterACallGoesOn) {
  sx_vesk_t* e = engine("ja");
  ASSERT_NE(e, nullptr);
  int32_t limit = 0;
  ASSERT_EQ(sx_vesk_max_character_limit(e, &limit), SX_STATUS_SUCCESS);
  const std::vector<std::string> lines = {"予算の目安：\n", "1. 宿泊：¥3万〜¥5万\n", "2. 食事：¥2万\n",
                                          "3. 交通：¥1万5千です。\n", "・観光は大切です。\n"};
  std::string text;
  size_t longest_line = 0;
  for (int i = 0; text.size() < 1300 || text.size() <= static_cast<size_t>(limit) + 100; ++i) {
    text += lines[static_cast<size_t>(i) % lines.size()];
    longest_line = std::max(longest_line, sx_test::character_pieces(lines[static_cast<size_t>(i) % lines.size()]).size());
  }
  int failed = 0;
  const std::vector<Words> calls =
      sx_test::streamed_words_per_call(e, params_, sx_test::character_pieces(text), &failed);
  EXPECT_EQ(failed, 0) << ::testing::PrintToString(sx_test::take_error_messages());
  size_t silent = 0, longest_silence = 0;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    silent = calls[i].empty() ? silent + 1 : 0;
    longest_silence = std::max(longest_silence, silent);
  }
  EXPECT_LT(longest_silence, 2 * longest_line);
}

}  // namespace
