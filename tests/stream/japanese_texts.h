// Japanese texts as a chat assistant writes them, and the ways a stream is
// fed them: grouped amounts with currencies, telephone numbers, clock times,
// units and amounts inside brackets and quotes, mixed scripts, line feeds
// and custom pronunciations. The Japanese stream test, the stream fuzz
// target and the cut benchmark say each of them in one call and in every
// cut kind, expecting the words and marks of one-shot synthesis.
#ifndef SX_TESTS_STREAM_JAPANESE_TEXTS_H
#define SX_TESTS_STREAM_JAPANESE_TEXTS_H

#include <stdint.h>

#include <string>
#include <utility>
#include <vector>

#include "stream/stream_words.h"

namespace sx_test {

inline const std::vector<std::string>& japanese_texts() {
  static const std::vector<std::string> texts = {
      "価格は12,345,678円です。",
      "人口は1,234,567人です。",
      "猫です。\n犬です。",
      "65軒学校新幹線で",
      "私は猫、犬です。今日は雨です。",
      "419.41m²のGBP 45,442,407に",
      "（1,234",
      "（142 GHz明日の）",
      "「07:02:43出発する」",
      "3.5Wです",
      ".3W",
      "03-1234-5678",
      "{東京|t o o k j o o}に行く。",
      "私は{猫|n e k o}です。",
      "はい、わかりました！\nでは、始めましょう。",
      "1. 準備\n2. 実行\n3. 確認",
      "- 項目A\n- 項目B",
      "合計：\n¥3,000",
      "ポイント：\n・早い\n・安い",
      "以下の通りです：\n\n1,200円",
      "東京は€3.50と¥1,500。",
      "12.34です。",
      "10:15に。",
      "abc.comへ。",
      "私はabc def, ghi.です",
      "価格は12.34円です。",
      "彼は「猫です」と言った。",
      "今日は（たぶん）雨です。",
      "理由：猫です。",
      "東京に行く？はい、行く！",
      "東京都に行く。12時に行く。",
      "{東京|t o o k j o o}は12.5です",
      "約3～5日かかります。",
      "第1章：はじめに",
      "2024年5月1日（水）10:00〜",
      "Q. 料金は？\nA. ¥500です。",
      "合計で12,345,678円になります。",
      "（12,345,678円）",
      "「12,345,678円」と表示されます。",
      "合計で¥1,500になります。",
      "（¥1,500）",
      "「¥1,500」と表示されます。",
      "価格は¥1,500です。",
      "（$1,234.56）",
      "「$1,234.56」と表示されます。",
      "価格は$1,234.56です。",
      "合計で$1,234.56になります。",
      "「€3.50」と表示されます。",
      "価格は€3.50です。",
      "合計で€3.50になります。",
      "（€3.50）",
      "価格はGBP 45,442,407です。",
      "合計でGBP 45,442,407になります。",
      "（GBP 45,442,407）",
      "「GBP 45,442,407」と表示されます。",
      "合計で1,234,567人になります。",
      "（1,234,567人）",
      "「1,234,567人」と表示されます。",
      "価格は1,234,567人です。",
      "（83,011,562 x）",
      "「83,011,562 x」と表示されます。",
      "価格は83,011,562 xです。",
      "合計で83,011,562 xになります。",
      "「1,234,5」と表示されます。",
      "価格は1,234,5です。",
      "合計で1,234,5になります。",
      "（1,234,5）",
      "価格は¥12,000（税込）です。",
      "合計で¥12,000（税込）になります。",
      "（¥12,000（税込））",
      "「¥12,000（税込）」と表示されます。",
      "合計でUSD 2,500になります。",
      "（USD 2,500）",
      "「USD 2,500」と表示されます。",
      "価格はUSD 2,500です。",
      "（3,000円から5,000円）",
      "「3,000円から5,000円」と表示されます。",
      "価格は3,000円から5,000円です。",
      "合計で3,000円から5,000円になります。",
      "「0.5%」と表示されます。",
      "価格は0.5%です。",
      "合計で0.5%になります。",
      "（0.5%）",
      "価格は1,000万円です。",
      "合計で1,000万円になります。",
      "（1,000万円）",
      "「1,000万円」と表示されます。",
      "合計で¥980になります。",
      "（¥980）",
      "「¥980」と表示されます。",
      "価格は¥980です。",
      "電話は03-1234-5678です。",
      "お問い合わせ：03-1234-5678まで。",
      "（03-1234-5678）にお電話ください。",
      "090-1234-5678",
      "お問い合わせ：090-1234-5678まで。",
      "（090-1234-5678）にお電話ください。",
      "「090-1234-5678」\n受付は平日です。",
      "お問い合わせ：(03) 1234-5678まで。",
      "（(03) 1234-5678）にお電話ください。",
      "「(03) 1234-5678」\n受付は平日です。",
      "電話は(03) 1234-5678です。",
      "（0120-123-456）にお電話ください。",
      "「0120-123-456」\n受付は平日です。",
      "電話は0120-123-456です。",
      "0120-123-456",
      "「+81-3-1234-5678」\n受付は平日です。",
      "電話は+81-3-1234-5678です。",
      "+81-3-1234-5678",
      "お問い合わせ：+81-3-1234-5678まで。",
      "07:02:43出発する",
      "会議は07:02:43です。",
      "「07:02:43」に集合！",
      "（07:02:43）",
      "会議は10:30です。",
      "「10:30」に集合！",
      "（10:30）",
      "開始：10:30\n終了：未定",
      "「午後3:15」に集合！",
      "（午後3:15）",
      "開始：午後3:15\n終了：未定",
      "午後3:15出発する",
      "（12時）",
      "開始：12時\n終了：未定",
      "12時出発する",
      "会議は12時です。",
      "開始：9:05から17:45まで\n終了：未定",
      "9:05から17:45まで出発する",
      "会議は9:05から17:45までです。",
      "「9:05から17:45まで」に集合！",
      "23:59出発する",
      "会議は23:59です。",
      "「23:59」に集合！",
      "（23:59）",
      "会議は8:00 AMです。",
      "「8:00 AM」に集合！",
      "（8:00 AM）",
      "開始：8:00 AM\n終了：未定",
      "「2024-05-01」に集合！",
      "（2024-05-01）",
      "開始：2024-05-01\n終了：未定",
      "2024-05-01出発する",
      "出力は3.5Wで、",
      "『3.5W』の製品",
      "（3.5W明日の）",
      "出力は.3Wで、",
      "『.3W』の製品",
      "（.3W明日の）",
      "重さ：.3W\n以上です。",
      "『419.41m²』の製品",
      "（419.41m²明日の）",
      "重さ：419.41m²\n以上です。",
      "419.41m²です",
      "重さ：142 GHz\n以上です。",
      "142 GHzです",
      "出力は142 GHzで、",
      "重さ：25km\n以上です。",
      "25kmです",
      "出力は25kmで、",
      "『25km』の製品",
      "1.5kgです",
      "出力は1.5kgで、",
      "『1.5kg』の製品",
      "（1.5kg明日の）",
      "出力は100%で、",
      "『100%』の製品",
      "（100%明日の）",
      "重さ：100%\n以上です。",
      "『500mL』の製品",
      "（500mL明日の）",
      "重さ：500mL\n以上です。",
      "500mLです",
      "（36.5度明日の）",
      "重さ：36.5度\n以上です。",
      "36.5度です",
      "出力は36.5度で、",
      "重さ：2.4GHz帯\n以上です。",
      "2.4GHz帯です",
      "出力は2.4GHz帯で、",
      "『2.4GHz帯』の製品",
      "8GBです",
      "出力は8GBで、",
      "『8GB』の製品",
      "（8GB明日の）",
      "出力は60km/hで、",
      "『60km/h』の製品",
      "（60km/h明日の）",
      "重さ：60km/h\n以上です。",
      "abc.comへ行く",
      "abc.comを使います。",
      "「abc.com」とは？",
      "（abc.com）の説明",
      "iPhone 15を使います。",
      "「iPhone 15」とは？",
      "（iPhone 15）の説明",
      "iPhone 15\niPhone 15です。",
      "「AIとML」とは？",
      "（AIとML）の説明",
      "AIとML\nAIとMLです。",
      "AIとMLへ行く",
      "（HTTPS）の説明",
      "HTTPS\nHTTPSです。",
      "HTTPSへ行く",
      "HTTPSを使います。",
      "OK\nOKです。",
      "OKへ行く",
      "OKを使います。",
      "「OK」とは？",
      "Wi-Fiへ行く",
      "Wi-Fiを使います。",
      "「Wi-Fi」とは？",
      "（Wi-Fi）の説明",
      "etc.を使います。",
      "「etc.」とは？",
      "（etc.）の説明",
      "etc.\netc.です。",
      "「Dr. Smith」とは？",
      "（Dr. Smith）の説明",
      "Dr. Smith\nDr. Smithです。",
      "Dr. Smithへ行く",
      "（PDF）の説明",
      "PDF\nPDFです。",
      "PDFへ行く",
      "PDFを使います。",
      "ver.2.1\nver.2.1です。",
      "ver.2.1へ行く",
      "ver.2.1を使います。",
      "「ver.2.1」とは？",
  };
  return texts;
}

// A small generator of the cuts' own, so that a run repeats exactly.
struct CutRandom {
  uint32_t state;
  uint32_t next(uint32_t below) {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % below;
  }
};

// The cuts of `text` a stream is fed in: one call; two pieces at each byte
// (`byte_cuts` of them drawn with `seed` when it is above zero, every byte
// otherwise; a cut inside a character included); one, two and three
// characters a call; and pieces of 1 to 6 bytes, as a language model's
// tokens come, drawn with `seed`.
inline std::vector<Cut> japanese_cuts(const std::string& text, size_t byte_cuts, uint32_t seed) {
  std::vector<Cut> cuts;
  cuts.push_back({"one call", {text}});
  CutRandom random{seed};
  std::vector<size_t> at;
  for (size_t b = 1; b < text.size(); ++b) at.push_back(b);
  if (byte_cuts > 0 && at.size() > byte_cuts) {
    for (size_t i = 0; i < byte_cuts; ++i) std::swap(at[i], at[i + random.next(static_cast<uint32_t>(at.size() - i))]);
    at.resize(byte_cuts);
  }
  for (size_t b : at) cuts.push_back({"cut at byte " + std::to_string(b), {text.substr(0, b), text.substr(b)}});
  const std::vector<std::string> characters = character_pieces(text);
  for (size_t per = 1; per <= 3; ++per) {
    Cut cut{std::to_string(per) + " characters a call", {}};
    for (size_t i = 0; i < characters.size(); i += per) {
      std::string piece;
      for (size_t j = i; j < i + per && j < characters.size(); ++j) piece += characters[j];
      cut.pieces.push_back(piece);
    }
    cuts.push_back(cut);
  }
  Cut tokens{"tokens of 1 to 6 bytes", {}};
  for (size_t b = 0; b < text.size();) {
    const size_t n = 1 + random.next(6);
    tokens.pieces.push_back(text.substr(b, n));
    b += n;
  }
  cuts.push_back(tokens);
  return cuts;
}

}  // namespace sx_test

#endif  // SX_TESTS_STREAM_JAPANESE_TEXTS_H
