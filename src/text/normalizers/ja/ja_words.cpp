/* Japanese verbaliser word tables. */
#include "text/normalizers/ja/ja_words.h"

#define SX_COUNT(table) (sizeof(table) / sizeof((table)[0]))

const char* const sx_norm_ja_digit_words[] = {"",   "イチ", "ニ",   "サン", "ヨン",
                                              "ゴ", "ロク", "ナナ", "ハチ", "キュー"};

const char* const sx_norm_ja_scale_words[] = {"チョー", "オク", "マン"};

const char* const sx_norm_ja_month_readings[] = {
    "イチ", "ニ",   "サン", "シ",     "ゴ",         "ロク",     /* 1 to 6 */
    "シチ", "ハチ", "ク",   "ジュー", "ジューイチ", "ジューニ", /* 7 to 12 */
    "イチ", "ニ",   "サン", "シ",     "ゴ",         "ロク",     /* 01 to 06 */
    "シチ", "ハチ", "ク",                                       /* 07 to 09 */
};

const char* const sx_norm_ja_day_stems[] = {
    "ツイ",         "フツ",         "ミッ",         "ヨッ",         "イツ",         /* 1 to 5 */
    "ムイ",         "ナノ",         "ヨー",         "ココノ",       "トー",         /* 6 to 10 */
    "ジューイチ",   "ジューニ",     "ジューサン",   "ジューヨッ",   "ジューゴ",     /* 11 to 15 */
    "ジューロク",   "ジューシチ",   "ジューハチ",   "ジューク",     "ハツ",         /* 16 to 20 */
    "ニジューイチ", "ニジューニ",   "ニジューサン", "ニジューヨッ", "ニジューゴ",   /* 21 to 25 */
    "ニジューロク", "ニジューシチ", "ニジューハチ", "ニジューク",   "サンジュー",   /* 26 to 30 */
    "サンジューイチ",                                                               /* 31 */
    "ツイ",         "フツ",         "ミッ",         "ヨッ",         "イツ",         /* 01 to 05 */
    "ムイ",         "ナノ",         "ヨー",         "ココノ",                       /* 06 to 09 */
};

const char* const sx_norm_ja_day_suffixes[] = {
    "タチ", "カ",   "カ",   "カ",   "カ",   "カ",   "カ",   "カ",   "カ",   "カ",   /* 1 to 10 */
    "ニチ", "ニチ", "ニチ", "カ",   "ニチ", "ニチ", "ニチ", "ニチ", "ニチ", "カ",   /* 11 to 20 */
    "ニチ", "ニチ", "ニチ", "カ",   "ニチ", "ニチ", "ニチ", "ニチ", "ニチ", "ニチ", /* 21 to 30 */
    "ニチ",                                                                         /* 31 */
    "タチ", "カ",   "カ",   "カ",   "カ",   "カ",   "カ",   "カ",   "カ",           /* 01 to 09 */
};

const char* const sx_norm_ja_letter_names[] = {
    "エー",     "ビー",     "シー",       "ディー", "イー",     "エフ",   "ジー",   /* A to G */
    "エイチ",   "アイ",     "ジェイ",     "ケー",   "エル",     "エム",   "エヌ",   /* H to N */
    "オー",     "ピー",     "キュー",     "アール", "エス",     "ティー", "ユー",   /* O to U */
    "ヴィー",   "ダブリュー", "エックス", "ワイ",   "ゼット",                       /* V to Z */
    "ゼロ",     "イチ",     "ニ",         "サン",   "ヨン",                         /* 0 to 4 */
    "ゴ",       "ロク",     "ナナ",       "ハチ",   "キュウ",                       /* 5 to 9 */
};

/* COM, ORG, NET, CO, INFO, BIZ, ONLINE, CLUB, PRO, SITE, SHOP, STORE, APP,
 * LIVE, INT, MIL, NEWS, WIKI, MOBI, CAT. */
const char* const sx_norm_ja_domain_words[] = {
    "コム",   "オーグ", "ネット",             "コー", "インフォ",   "ビズ",   "オンライン",
    "クラブ", "プロ",   "サイト",             "ショップ", "ストア", "アップ", "ライブ",
    "インターナショナル", "ミル", "ニュース", "ウィキ", "モビ",     "キャット",
};

/* Parallel to sx_norm_ja_symbols (ja_characters.cpp). The degree signs
 * read as their units do: ド for °C and °, カシ for °F. */
const char* const sx_norm_ja_symbol_words[] = {
    "アポストロフィ",                           /* ' */
    "パーセント",                               /* % */
    "アンド",                                   /* & */
    "。",                                       /* newline */
    "、", "、", "、", "、", "、", "、",         /* ( ) （ ） 【 】 */
    "、", "、", "、", "、", "、", "、",         /* [ ] ［ ］ 〈 〉 */
    "、", "、", "、", "、", "、", "、",         /* 《 》 「 」 『 』 */
    "ユウビン",                                 /* 〒 */
    "ハッシュ",                                 /* ＃ */
    "アンダーバー",                             /* _ */
    "アット",                                   /* @ */
    "、", "、", "、", "、",                     /* → ⇒ -> => */
    "、",                                       /* ; */
    "ダイナリイコール", "ショウナリイコール",   /* >= <= */
    "ダイナリイコール", "ショウナリイコール",   /* ≥ ≤ */
    "ダイナリ", "ショウナリ",                   /* > < */
    "カケル",                                   /* × */
    "プラス",                                   /* + */
    "イコール",                                 /* = */
    "スラッシュ",                               /* / */
    "どうのじてん",                             /* 〃 */
    "ジスマーク",                               /* 〄 */
    "おどりじ",                                 /* 々 */
    "しめ",                                     /* 〆 */
    "ゲタ",                                     /* 〓 */
    "ダブルクオーテーション",                   /* " */
    "、", "、", "、", "、", "、", "、",         /* 〔 〕 〖 〗 〘 〙 */
    "、", "、", "、", "、", "、",               /* 〚 〛 〝 〞 〟 */
    "ド", "ド",                                 /* °C ºC */
    "カシ", "カシ",                             /* °F ºF */
    "ド", "ド",                                 /* ° º */
    "ヘイホウメートル", "リッポウメートル",     /* M² M³ */
    "ヘイホウセンチメートル", "リッポウセンチメートル", /* CM² CM³ */
    "ヘイホウミリメートル", "リッポウミリメートル",     /* MM² MM³ */
    "ヘイホウキロメートル", "リッポウキロメートル",     /* KM² KM³ */
    "ヘイホウデシメートル", "リッポウデシメートル",     /* DM² DM³ */
    "ヘイホウフィート", "リッポウフィート",     /* FT² FT³ */
    "ヘイホウヤード", "リッポウヤード",         /* YD² YD³ */
    "ヘイホウマイル", "リッポウマイル",         /* MI² MI³ */
    "キロビーピーエス", "メガビーピーエス",     /* KBPS MBPS */
    "メガヘルツ", "ギガヘルツ",                 /* MHZ GHZ */
    "アールピーエム", "キロカロリー",           /* RPM KCAL */
    "ゼロ",                                     /* 〇 */
    "。",                                       /* … */
    "、", "、",                                 /* ” “ */
};

/* The newline, every bracket and quotation mark, and "…". */
const bool sx_norm_ja_symbol_punctuation[] = {
    false, false, false, true,                                            /* ' % & newline */
    true,  true,  true,  true,  true,  true,  true,  true,  true,         /* ( to ［ */
    true,  true,  true,  true,  true,  true,  true,  true,  true,         /* ］ to 』 */
    false, false, false, false,                                           /* 〒 to @ */
    true,  true,  true,  true,                                            /* → ⇒ -> => */
    true,                                                                 /* ; */
    false, false, false, false, false, false,                             /* >= <= ≥ ≤ > < */
    false,                                                                /* × */
    false, false, false, false,                                           /* + to 〃 */
    false, false, false, false, false,                                    /* 〄 to " */
    true,  true,  true,  true,  true,  true,  true,  true,  true,  true,  /* 〔 to 〞 */
    true,                                                                 /* 〟 */
    false, false, false, false, false, false,                             /* degrees */
    false, false, false, false, false, false, false, false,               /* M² to KM³ */
    false, false, false, false, false, false, false, false,               /* DM² to MI³ */
    false, false, false, false, false, false,                             /* KBPS to KCAL */
    false,                                                                /* 〇 */
    true,  true,  true,                                                   /* … ” “ */
};

/* Parallel to sx_norm_ja_unit_abbreviations (ja_characters.cpp). */
const char* const sx_norm_ja_unit_words[] = {
    "ド", "ド", "ド", "ド",                                     /* ° º °C ºC */
    "カシ", "カシ",                                             /* °F ºF */
    "メートル",                                                 /* M */
    "ヘイホウメートル", "ヘイホウメートル",                     /* M2 M² */
    "リッポウメートル", "リッポウメートル",                     /* M3 M³ */
    "センチメートル",                                           /* CM */
    "ヘイホウセンチメートル", "ヘイホウセンチメートル",         /* CM2 CM² */
    "リッポウセンチメートル", "リッポウセンチメートル",         /* CM3 CM³ */
    "ミリメートル",                                             /* MM */
    "ヘイホウミリメートル", "ヘイホウミリメートル",             /* MM2 MM² */
    "リッポウミリメートル", "リッポウミリメートル",             /* MM3 MM³ */
    "キロメートル",                                             /* KM */
    "ヘイホウキロメートル", "ヘイホウキロメートル",             /* KM2 KM² */
    "リッポウキロメートル", "リッポウキロメートル",             /* KM3 KM³ */
    "デシメートル",                                             /* DM */
    "ヘイホウデシメートル", "ヘイホウデシメートル",             /* DM2 DM² */
    "リッポウデシメートル", "リッポウデシメートル",             /* DM3 DM³ */
    "フィート",                                                 /* FT */
    "ヘイホウフィート", "ヘイホウフィート",                     /* FT2 FT² */
    "リッポウフィート", "リッポウフィート",                     /* FT3 FT³ */
    "ヤード",                                                   /* YD */
    "ヘイホウヤード", "ヘイホウヤード",                         /* YD2 YD² */
    "リッポウヤード", "リッポウヤード",                         /* YD3 YD³ */
    "マイル",                                                   /* MI */
    "ヘイホウマイル", "ヘイホウマイル",                         /* MI2 MI² */
    "リッポウマイル", "リッポウマイル",                         /* MI3 MI³ */
    "グラム", "キログラム", "ミリグラム", "オンス",             /* G KG MG OZ */
    "ポンド", "ポンド",                                         /* LB LBS */
    "リットル", "ミリリットル", "ガロン", "クォート", "パイント", /* L ML GAL QT PT */
    "ビョウ", "フン", "ジカン",                                 /* S MIN H */
    "キロバイト", "メガバイト", "ギガバイト", "テラバイト",     /* KB MB GB TB */
    "ペタバイト", "エクサバイト", "ゼタバイト", "ヨタバイト",   /* PB EB ZB YB */
    "キロビーピーエス", "メガビーピーエス",                     /* KBPS MBPS */
    "ヘルツ", "メガヘルツ", "ギガヘルツ", "テラヘルツ",         /* HZ MHZ GHZ THZ */
    "キロワット", "メガワット", "ギガワット", "テラワット", "ペタワット", /* KW to PW */
    "キロワットジ", "メガワットジ", "ギガワットジ", "テラワットジ",
    "ペタワットジ",                                             /* KWH to PWH */
    "パスカル", "キロパスカル",                                 /* PA KPA */
    "ボルト", "キロボルト",                                     /* V KV */
    "アールピーエム",                                           /* RPM */
    "キロカロリー",                                             /* KCAL */
    "デシベル",                                                 /* DB */
    "ラッド",                                                   /* RAD */
    "マイルパーアワー",                                         /* MPH */
    "ビーピーエス",                                             /* BPS */
    "ピーピーエム",                                             /* PPM */
    "ミリアンペア",                                             /* MA */
    "ミリメートルエイチジー",                                   /* MMHG */
    "ナノメートル",                                             /* NM */
    "シーシー",                                                 /* CC */
    "ミリビョウ",                                               /* MS */
    "ニュートンメートル",                                       /* N·M */
    "ニュートンミリメートル",                                   /* N·MM */
};

/* Parallel to sx_norm_currency_signs: the currency, then its hundredth. */
const char* const sx_norm_ja_currency_words[] = {
    "ドル",                                 /* $ */
    "ユーロ",                               /* € */
    "エン",                                 /* ¥ */
    "シェケル",                             /* ₪ */
    "ポンド",                               /* £ */
    "ウォン",                               /* ₩ */
    "リラ",                                 /* ₺ */
    "ペソ",                                 /* ₱ */
    "ルーブル",                             /* ₽ */
    "バーツ",                               /* ฿ */
    "フリヴニャ",                           /* ₴ */
    "ルピー",                               /* ₹ */
    "セント",                               /* ¢ */
    "アメリカドル",                         /* USD */
    "ユーロ",                               /* EUR */
    "カナダドル",                           /* CAD */
    "ニホンエン",                           /* JPY */
    "イギリスポンド",                       /* GBP */
    "オーストラリアドル",                   /* AUD */
    "スイスフラン",                         /* CHF */
    "ちゅうごくげん",                       /* CNY */
    "スウェーデンクローナ",                 /* SEK */
    "ニュージーランドドル",                 /* NZD */
    "メキシコペソ",                         /* MXN */
    "シンガポールドル",                     /* SGD */
    "ほんこんどる",                         /* HKD */
    "ノルウェークローネ",                   /* NOK */
    "かんこくうぉん",                       /* KRW */
    "トルコリラ",                           /* TRY */
    "ロシアルーブル",                       /* RUB */
    "インドルピー",                         /* INR */
    "ブラジルレアル",                       /* BRL */
    "みなみあふりからんど",                 /* ZAR */
    "デンマーククローネ",                   /* DKK */
    "ポーランドズロチ",                     /* PLN */
    "タイバーツ",                           /* THB */
    "インドネシアルピア",                   /* IDR */
    "マレーシアリンギット",                 /* MYR */
    "チェココルナ",                         /* CZK */
    "ハンガリーフォリント",                 /* HUF */
    "イスラエルシェケル",                   /* ILS */
    "アルゼンチンペソ",                     /* ARS */
    "フィリピンペソ",                       /* PHP */
    "チリペソ",                             /* CLP */
    "コロンビアペソ",                       /* COP */
    "エジプトポンド",                       /* EGP */
    "サウジアラビアリヤル",                 /* SAR */
    "あらぶしゅちょうこくれんぽうでぃるはむ", /* AED */
    "クウェートディナール",                 /* KWD */
    "パキスタンルピー",                     /* PKR */
    "バングラデシュタカ",                   /* BDT */
    "ナイジェリアナイラ",                   /* NGN */
    "ベネズエラボリバール",                 /* VES */
};

const char* const sx_norm_ja_minor_currency_words[] = {
    "セント",     /* $ */
    "セント",     /* € */
    "せん",       /* ¥ */
    "アグラ",     /* ₪ */
    "ペンス",     /* £ */
    "じょん",     /* ₩ */
    "クルシュ",   /* ₺ */
    "センタボ",   /* ₱ */
    "コペイカ",   /* ₽ */
    "サタン",     /* ฿ */
    "コペイカ",   /* ₴ */
    "パイセ",     /* ₹ */
    "",           /* ¢ */
    "セント",     /* USD */
    "セント",     /* EUR */
    "セント",     /* CAD */
    "せん",       /* JPY */
    "ペンス",     /* GBP */
    "セント",     /* AUD */
    "ラッペン",   /* CHF */
    "フェン",     /* CNY */
    "エーレ",     /* SEK */
    "セント",     /* NZD */
    "センタボ",   /* MXN */
    "セント",     /* SGD */
    "セント",     /* HKD */
    "エーレ",     /* NOK */
    "じょん",     /* KRW */
    "クルシュ",   /* TRY */
    "コペイカ",   /* RUB */
    "パイセ",     /* INR */
    "センタボ",   /* BRL */
    "セント",     /* ZAR */
    "エーレ",     /* DKK */
    "グロシュ",   /* PLN */
    "サタン",     /* THB */
    "セン",       /* IDR */
    "セン",       /* MYR */
    "ハレール",   /* CZK */
    "フィレール", /* HUF */
    "アゴラ",     /* ILS */
    "センタボ",   /* ARS */
    "センティモ", /* PHP */
    "センタボ",   /* CLP */
    "センタボ",   /* COP */
    "ピアストル", /* EGP */
    "ハララ",     /* SAR */
    "フィルス",   /* AED */
    "フィルス",   /* KWD */
    "パイサ",     /* PKR */
    "ポイシャ",   /* BDT */
    "コボ",       /* NGN */
    "センティモ", /* VES */
};

/* Parallel to sx_norm_abbreviations. */
const char* const sx_norm_ja_abbreviation_words[] = {
    "タトエバ",         /* E.G. */
    "スナワチ",         /* I.E. */
    "ソノタ",           /* ETC. */
    "ミスター",         /* MR. */
    "ミス",             /* MRS. */
    "ミス",             /* MS. */
    "ハカセ",           /* DR. */
    "キョージュ",       /* PROF. */
    "ボクシ",           /* REV. */
    "ユーゲンガイシャ", /* LTD. */
    "カブシキガイシャ", /* INC. */
    "カイシャ",         /* CO. */
    "ホージン",         /* CORP. */
    "セーフ",           /* GOVT. */
    "ダイガク",         /* UNIV. */
    "ブモン",           /* DEPT. */
    "オオドオリー",     /* AVE. */
    "トオリー",         /* ST. */
    "ミチ",             /* RD. */
    "オオドオリー",     /* BLVD. */
    "アパート",         /* APT. */
    "ビル",             /* BLDG. */
    "ジカン",           /* HRS. */
    "フン",             /* MIN. */
    "ビョー",           /* SEC. */
    "セツリツ",         /* EST. */
    "スナワチ",         /* VIZ. */
    "オオヨソ",         /* APPROX. */
    "リャクゴ",         /* ABBR. */
    "キカン",           /* INST. */
    "タイ",             /* VS. */
    "ツイシン",         /* P.S. */
    "ズ",               /* FIG. */
    "ソノタ",           /* AL. */
    "ページ",           /* PP. */
    "ショー",           /* CH. */
    "カン",             /* VOL. */
    "カン",             /* VOLS. */
    "ハン",             /* ED. */
    "ダイヒョー",       /* REP. */
    "ジョーインギイン", /* SEN. */
    "チジ",             /* GOV. */
    "ダイトーリョー",   /* PRES. */
    "ショーグン",       /* GEN. */
    "ジュニア",         /* JR. */
    "シニア",           /* SR. */
    "チューイ",         /* LT. */
    "ヤマ",             /* MT. */
    "ナイセン",         /* INT. */
    "ガイセン",         /* EXT. */
    "ハカセゴー",       /* PH.D. */
    "リガクシ",         /* B.SC. */
    "リガクハカセ",     /* D.SC. */
};

static_assert(SX_COUNT(sx_norm_ja_digit_words) == SX_NORM_JA_DIGIT_WORD_COUNT, "digit words");
static_assert(SX_COUNT(sx_norm_ja_scale_words) == SX_NORM_JA_SCALE_COUNT, "scale words");
static_assert(SX_COUNT(sx_norm_ja_month_readings) == SX_NORM_JA_MONTH_COUNT, "month readings");
static_assert(SX_COUNT(sx_norm_ja_day_stems) == SX_NORM_JA_DAY_COUNT, "day stems");
static_assert(SX_COUNT(sx_norm_ja_day_suffixes) == SX_NORM_JA_DAY_COUNT, "day suffixes");
static_assert(SX_COUNT(sx_norm_ja_letter_names) == SX_NORM_JA_LETTER_COUNT, "letter names");
static_assert(SX_COUNT(sx_norm_ja_domain_words) == SX_NORM_JA_DOMAIN_COUNT, "domain words");
static_assert(SX_COUNT(sx_norm_ja_symbol_words) == SX_NORM_JA_SYMBOL_COUNT, "symbol words");
static_assert(SX_COUNT(sx_norm_ja_symbol_punctuation) == SX_NORM_JA_SYMBOL_COUNT, "symbol punctuation");
static_assert(SX_COUNT(sx_norm_ja_unit_words) == SX_NORM_JA_UNIT_COUNT, "unit words");
static_assert(SX_COUNT(sx_norm_ja_currency_words) == SX_NORM_CURRENCY_COUNT, "currency words");
static_assert(SX_COUNT(sx_norm_ja_minor_currency_words) == SX_NORM_CURRENCY_COUNT, "minor currency words");
static_assert(SX_COUNT(sx_norm_ja_abbreviation_words) == SX_NORM_ABBREVIATION_COUNT, "abbreviation words");
