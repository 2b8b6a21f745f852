/* Korean word tables. */
#include "text/normalizers/ko/ko_tables.h"

// Holds the read-only data for speaking Korean text: number words, words to look for around a
// number, and spoken forms of letters, months, units, symbols, domains and currencies. No code
// runs here; a caller picks an entry by digit, by month or by the row it matched in a partner
// table, so position carries the meaning. Several tables are read side by side and have to keep
// the same row order. SX_COUNT takes each length from the initializer, and the assertions at the
// end compare it with the shared constants. It needs a real array, since a pointer would give a
// meaningless count.
#define SX_COUNT(table) (sizeof(table) / sizeof((table)[0]))

// Indexed directly by a digit from 0 to 9. Entry 0 is empty so that a zero inside a number adds no
// sound: 105 becomes 백 and 오, with nothing for the tens. A number that is just 0 therefore gets no
// word from this table.
const char* const sx_norm_ko_sino_units[] = {"", "일", "이", "삼", "사", "오", "육", "칠", "팔", "구"};
// Entries 1 to 4 are the forms used before a noun (한, 두, 세, 네), not the free-standing 하나, 둘, 셋, 넷.
// From 5 upwards the two forms are the same. Entry 0 is empty, so 30 is 서른 with nothing after it.
const char* const sx_norm_ko_native_units[] = {"",     "한",   "두",   "세",   "네",
                                               "다섯", "여섯", "일곱", "여덟", "아홉"};
// Indexed by the tens digit and joined with a native unit: 47 is entry 4, 마흔, followed by 일곱.
// Together the two tables reach from 1 to 99, and larger numbers need the Sino-Korean words.
const char* const sx_norm_ko_native_tens[] = {"",   "열",   "스물", "서른", "마흔",
                                              "쉰", "예순", "일흔", "여든", "아흔"};
// Exactly 20 changes form before a noun: 20 with 명 is 스무 명. As soon as a unit follows, the normal
// entry 스물 is right again, as in 스물한 명 for 21.
const char* const sx_norm_ko_native_twenty_before_noun = "스무";
// Korean says 첫 번째 for "first", not 한 번째. Only the number 1 is irregular in this way; 21st is
// still 스물한 번째.
const char* const sx_norm_ko_ordinal_first = "첫";
// Follows 첫 or a native number in its before-noun form, as in 두 번째 for "second".
const char* const sx_norm_ko_ordinal_word = "번째";
const char* const sx_norm_ko_version_word = "버전";

// Ordered from largest to smallest and matched entry by entry with the divisors below. Korean
// groups by ten thousands, so 경, 조, 억 and 만 are steps of 10,000, while 천, 백 and 십 split what is
// left inside a group.
const char* const sx_norm_ko_scale_words[] = {"경", "조", "억", "만", "천", "백", "십"};
// Working down the list, 12345678 divided by 10000 gives 1234 for 만 and leaves 5678. A quotient at
// 만 or above can thus exceed 9 and has to be spelled as a number itself, while the remainder below
// 만 gives single digits for 천, 백 and 십. The first divisor is 10 to the 16th, which needs 64 bits;
// the largest int64_t value holds it 922 times.
const int64_t sx_norm_ko_scale_divisors[] = {10000000000000000LL, 1000000000000LL, 100000000LL,
                                             10000LL, 1000LL, 100LL, 10LL};

// Counting nouns that take native numbers, so 3개 is read 세 개 and 3시 is read 세 시. The entries are
// short, and some begin other words: 개 also starts 개월, which takes Sino-Korean numbers (삼 개월), so
// the text after a match matters.
const char* const sx_norm_ko_counters[] = {"명", "마리", "개", "권", "병",   "장",
                                           "켤레", "벌", "채", "살", "가지", "시"};

// Mostly word beginnings, so that endings can follow: 이겼 covers 이겼다 and 이겼습니다. Hangul merges the
// stem and its ending into one syllable, which is why 이기 alone would not find 이겼, 이긴, 이길 or 이깁 and
// each needs its own entry.
const char* const sx_norm_ko_game_stems[] = {
    "이겼", "이기고", "이기며", "이긴", "이길", "이깁", "이기는", "이기다",
    "졌",   "비겼",   "비기고", "비긴", "승리", "패배", "패했", "패하",
    "무승부", "스코어", "득점", "역전승"};
// Nouns that appear next to results, as in 3승 2패. 승 and 패 are single syllables that also begin
// unrelated words such as 승객 and 패션, so these are weaker evidence than the longer stems when only
// the start of a word is compared.
const char* const sx_norm_ko_game_words[] = {"경기", "승", "패", "골", "결승"};

// Nouns that stand before their number, as in 표 3 or 그림 2. 표 is also the end of 도표, and 식 the end
// of 수식, so a comparison against the end of the preceding text can succeed with either entry.
const char* const sx_norm_ko_label_words[] = {"표", "그림", "도표", "사진", "수식", "식", "예제", "부록", "문제"};
// These follow the number instead of preceding it, and the number is read in Sino-Korean: 3반 is 삼
// 반, not 세 반.
const char* const sx_norm_ko_label_counters[] = {"번지", "반", "호"};

// The last three entries are the verb 일하다 in its different syllable shapes: 일하 covers 일하는, 일해
// covers 일해요 and 일합 covers 일합니다. The others are nouns that can be followed by particles or 하다.
const char* const sx_norm_ko_work_stems[] = {"근무", "영업", "업무", "출근", "근로", "진료",
                                             "운영", "상담", "수업", "일하", "일해", "일합"};

// Capitals only, so lower-case text has to be folded before an exact comparison can succeed. The
// position found here is the index into the names below.
const char* const sx_norm_ko_letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                          "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                          "S", "T", "U", "V", "W", "X", "Y", "Z"};
// Same order as the letters above: K is entry 10, 케이, and B is entry 1, 비. Moving a name without
// its letter would still build but give the wrong reading.
const char* const sx_norm_ko_letter_names[] = {
    "에이", "비",   "시", "디",   "이",   "에프", "지",     "에이치", "아이",
    "제이", "케이", "엘", "엠",   "엔",   "오",   "피",     "큐",     "알",
    "에스", "티",   "유", "브이", "더블유", "엑스", "와이", "제트"};

// Indexed by month number minus one, so December is entry 11. Whole words are stored because two
// months are irregular: June is 유월, not 육월, and October is 시월, not 십월. Building them from the
// digit words would get both wrong.
const char* const sx_norm_ko_month_words[] = {"일월", "이월", "삼월", "사월", "오월",   "유월",
                                              "칠월", "팔월", "구월", "시월", "십일월", "십이월"};

/* Parallel to sx_norm_ko_unit_abbreviations (ko_characters.cpp). */
const char* const sx_norm_ko_unit_words[] = {
    "도", "도",                                   /* °, º */
    "섭씨 도", "섭씨 도",                         /* °C, ºC */
    "화씨 도", "화씨 도",                         /* °F, ºF */
    "미터",                                       /* M */
    "제곱미터", "제곱미터",                       /* M2, M² */
    "세제곱미터", "세제곱미터",                   /* M3, M³ */
    "센티미터",                                   /* CM */
    "제곱센티미터", "제곱센티미터",               /* CM2, CM² */
    "세제곱센티미터", "세제곱센티미터",           /* CM3, CM³ */
    "밀리미터",                                   /* MM */
    "제곱밀리미터", "제곱밀리미터",               /* MM2, MM² */
    "세제곱밀리미터", "세제곱밀리미터",           /* MM3, MM³ */
    "킬로미터",                                   /* KM */
    "제곱킬로미터", "제곱킬로미터",               /* KM2, KM² */
    "세제곱킬로미터", "세제곱킬로미터",           /* KM3, KM³ */
    "데시미터",                                   /* DM */
    "제곱데시미터", "제곱데시미터",               /* DM2, DM² */
    "세제곱데시미터", "세제곱데시미터",           /* DM3, DM³ */
    "피트",                                       /* FT */
    "제곱피트", "제곱피트",                       /* FT2, FT² */
    "세제곱피트", "세제곱피트",                   /* FT3, FT³ */
    "야드",                                       /* YD */
    "제곱야드", "제곱야드",                       /* YD2, YD² */
    "세제곱야드", "세제곱야드",                   /* YD3, YD³ */
    "마일",                                       /* MI */
    "제곱마일", "제곱마일",                       /* MI2, MI² */
    "세제곱마일", "세제곱마일",                   /* MI3, MI³ */
    "그램", "킬로그램", "밀리그램", "온스",        /* G, KG, MG, OZ */
    "파운드", "파운드",                           /* LB, LBS */
    "리터", "밀리리터", "갤런", "쿼트", "파인트",  /* L, ML, GAL, QT, PT */
    "초", "분", "시간",                           /* S, MIN, H */
    "킬로바이트", "메가바이트", "기가바이트", "테라바이트",
    "페타바이트", "엑사바이트", "제타바이트", "요타바이트", /* KB to YB */
    "초당 킬로비트", "초당 메가비트",             /* KBPS, MBPS */
    "헤르츠", "메가헤르츠", "기가헤르츠", "테라헤르츠", /* HZ to THZ */
    "킬로와트", "메가와트", "기가와트", "테라와트", "페타와트", /* KW to PW */
    "킬로와트시", "메가와트시", "기가와트시", "테라와트시", "페타와트시", /* KWH to PWH */
    "파스칼", "킬로파스칼",                       /* PA, KPA */
    "볼트", "킬로볼트",                           /* V, KV */
    "분당 회전수",                                /* RPM */
    "킬로칼로리",                                 /* KCAL */
    "데시벨",                                     /* DB */
    "라디안",                                     /* RAD */
    "밀리초",                                     /* MS */
    "뉴턴미터",                                   /* N·M */
    "뉴턴밀리미터",                               /* N·MM */
};

/* Rows 2 to 5 (°C, °F), 68 and 69 (KBPS, MBPS) and 88 (RPM). */
const bool sx_norm_ko_two_part_units[] = {
    false, false, true,  true,  true,  true,  false, false, false, false, /* 0-9 */
    false, false, false, false, false, false, false, false, false, false, /* 10-19 */
    false, false, false, false, false, false, false, false, false, false, /* 20-29 */
    false, false, false, false, false, false, false, false, false, false, /* 30-39 */
    false, false, false, false, false, false, false, false, false, false, /* 40-49 */
    false, false, false, false, false, false, false, false, false, false, /* 50-59 */
    false, false, false, false, false, false, false, false, true,  true,  /* 60-69 */
    false, false, false, false, false, false, false, false, false, false, /* 70-79 */
    false, false, false, false, false, false, false, false, true,  false, /* 80-89 */
    false, false, false, false, false,                                    /* 90-94 */
};

/* Parallel to sx_norm_ko_symbols (ko_characters.cpp). */
const char* const sx_norm_ko_symbol_words[] = {
    "골뱅이",                                     /* @ */
    "퍼센트",                                     /* % */
    "앤드",                                       /* & */
    ".",                                          /* newline */
    "언더바",                                     /* _ */
    ",", ",",                                     /* ( ) */
    "섭씨 도", "섭씨 도",                         /* °C ºC */
    "화씨 도", "화씨 도",                         /* °F ºF */
    "도", "도",                                   /* ° º */
    "제곱미터", "세제곱미터",                     /* M² M³ */
    "제곱센티미터", "세제곱센티미터",             /* CM² CM³ */
    "제곱밀리미터", "세제곱밀리미터",             /* MM² MM³ */
    "제곱킬로미터", "세제곱킬로미터",             /* KM² KM³ */
    "제곱데시미터", "세제곱데시미터",             /* DM² DM³ */
    "제곱피트", "세제곱피트",                     /* FT² FT³ */
    "제곱야드", "세제곱야드",                     /* YD² YD³ */
    "제곱마일", "세제곱마일",                     /* MI² MI³ */
    "초당 킬로비트", "초당 메가비트",             /* KBPS MBPS */
    "메가헤르츠", "기가헤르츠",                   /* MHZ GHZ */
    "분당 회전수", "킬로칼로리",                  /* RPM KCAL */
    ",", ",", ",", ",",                           /* → ⇒ -> => */
    "이상", "이하", "이상", "이하", "초과", "미만", /* >= <= ≥ ≤ > < */
    "곱하기",                                     /* × */
    "조", "조",                                   /* §§ § */
    "더하기",                                     /* + */
    "등호",                                       /* = */
    "슬래시",                                     /* / */
    "샵",                                         /* # */
    ",", ",", ",", ",", ",", ",",                 /* [ ] — ; ㆍ ― */
    ".",                                          /* … */
    nullptr, nullptr,                             /* ” “ */
};

// Row for row with sx_norm_ko_symbol_words. A row is true exactly where the word there is a comma,
// a full stop or nullptr, and false where it is a spoken word, so changing a word from one kind to
// the other means changing its flag too. The last two rows, the curly quotes, are true but have no
// text, so the pointer must be tested before it is read.
const bool sx_norm_ko_symbol_punctuation[] = {
    false, false, false, true,  false, true,  true,                      /* @ % & \n _ ( ) */
    false, false, false, false, false, false,                            /* degrees */
    false, false, false, false, false, false, false, false,              /* M² to KM³ */
    false, false, false, false, false, false, false, false,              /* DM² to MI³ */
    false, false, false, false, false, false,                            /* KBPS to KCAL */
    true,  true,  true,  true,                                           /* → ⇒ -> => */
    false, false, false, false, false, false,                            /* >= <= ≥ ≤ > < */
    false, false, false,                                                 /* × §§ § */
    false, false, false, false,                                          /* + = / # */
    true,  true,  true,  true,  true,  true,  true,  true,  true,        /* [ ] — ; ㆍ ― … ” “ */
};

/* COM (0) and NET (2) are spoken; every other domain is spelled. */
const char* const sx_norm_ko_domain_words[] = {
    "컴", "", "넷", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "",   "", "",   "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "",   "", "",   "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
    "",   "", "",   "", "", "", "", "", "", "", "", "", "", "", "", "",
};

/* Parallel to sx_norm_currency_signs: the currency word, then the minor
 * unit's word. */
const char* const sx_norm_ko_currency_words[] = {
    "달러",               /* $ */
    "유로",               /* € */
    "위안",               /* ¥ */
    "세켈",               /* ₪ */
    "파운드",             /* £ */
    "원",                 /* ₩ */
    "리라",               /* ₺ */
    "페소",               /* ₱ */
    "루블",               /* ₽ */
    "바트",               /* ฿ */
    "흐리브냐",           /* ₴ */
    "루피",               /* ₹ */
    "센트",               /* ¢ */
    "미국 달러",          /* USD */
    "유로",               /* EUR */
    "캐나다 달러",        /* CAD */
    "일본 엔",            /* JPY */
    "영국 파운드",        /* GBP */
    "호주 달러",          /* AUD */
    "스위스 프랑",        /* CHF */
    "중국 위안",          /* CNY */
    "스웨덴 크로나",      /* SEK */
    "뉴질랜드 달러",      /* NZD */
    "멕시코 페소",        /* MXN */
    "싱가포르 달러",      /* SGD */
    "홍콩 달러",          /* HKD */
    "노르웨이 크로네",    /* NOK */
    "한국 원",            /* KRW */
    "터키 리라",          /* TRY */
    "러시아 루블",        /* RUB */
    "인도 루피",          /* INR */
    "브라질 헤알",        /* BRL */
    "남아프리카 랜드",    /* ZAR */
    "덴마크 크로네",      /* DKK */
    "폴란드 즈워티",      /* PLN */
    "태국 바트",          /* THB */
    "인도네시아 루피아",  /* IDR */
    "말레이시아 링깃",    /* MYR */
    "체코 코루나",        /* CZK */
    "헝가리 포린트",      /* HUF */
    "이스라엘 세켈",      /* ILS */
    "아르헨티나 페소",    /* ARS */
    "필리핀 페소",        /* PHP */
    "칠레 페소",          /* CLP */
    "콜롬비아 페소",      /* COP */
    "이집트 파운드",      /* EGP */
    "사우디 리얄",        /* SAR */
    "아랍에미리트 디르함", /* AED */
    "쿠웨이트 디나르",    /* KWD */
    "파키스탄 루피",      /* PKR */
    "방글라데시 타카",    /* BDT */
    "나이지리아 나이라",  /* NGN */
    "베네수엘라 볼리바르", /* VES */
};

// Uses the same row order as sx_norm_ko_currency_words, so one index gives both parts of an
// amount: row 0 pairs 달러 with 센트. The ¢ row is empty because that sign already names a minor unit.
// Signs and codes have separate rows even for one currency, such as £ and GBP, so a change to a
// minor word may be needed in both.
const char* const sx_norm_ko_minor_currency_words[] = {
    "센트",       /* $ */
    "센트",       /* € */
    "펀",         /* ¥ */
    "아고라",     /* ₪ */
    "페니",       /* £ */
    "센트",       /* ₩ */
    "쿠루스",     /* ₺ */
    "센티모",     /* ₱ */
    "코페크",     /* ₽ */
    "사탕",       /* ฿ */
    "코피이카",   /* ₴ */
    "파이사",     /* ₹ */
    "",           /* ¢ */
    "센트",       /* USD */
    "센트",       /* EUR */
    "센트",       /* CAD */
    "센",         /* JPY */
    "페니",       /* GBP */
    "센트",       /* AUD */
    "라펜",       /* CHF */
    "펀",         /* CNY */
    "오레",       /* SEK */
    "센트",       /* NZD */
    "센타보",     /* MXN */
    "센트",       /* SGD */
    "센트",       /* HKD */
    "오레",       /* NOK */
    "센트",       /* KRW */
    "쿠루스",     /* TRY */
    "코페크",     /* RUB */
    "파이사",     /* INR */
    "센타보",     /* BRL */
    "센트",       /* ZAR */
    "오레",       /* DKK */
    "그로시",     /* PLN */
    "사탕",       /* THB */
    "센",         /* IDR */
    "센",         /* MYR */
    "헬러",       /* CZK */
    "필러",       /* HUF */
    "아고라",     /* ILS */
    "센타보",     /* ARS */
    "센티모",     /* PHP */
    "센타보",     /* CLP */
    "센타보",     /* COP */
    "파이스트르", /* EGP */
    "할랄라",     /* SAR */
    "필스",       /* AED */
    "필스",       /* KWD */
    "파이사",     /* PKR */
    "포이샤",     /* BDT */
    "코보",       /* NGN */
    "센티모",     /* VES */
};

// These checks stop the build when a row is missing or extra. They also catch a forgotten comma,
// which would silently join two neighbouring strings into one entry. They compare lengths only:
// two swapped rows pass.
static_assert(SX_COUNT(sx_norm_ko_sino_units) == SX_NORM_KO_DIGIT_WORD_COUNT, "sino units");
static_assert(SX_COUNT(sx_norm_ko_native_units) == SX_NORM_KO_DIGIT_WORD_COUNT, "native units");
static_assert(SX_COUNT(sx_norm_ko_native_tens) == SX_NORM_KO_DIGIT_WORD_COUNT, "native tens");
// Words and divisors are checked against one constant, so a new scale needs an entry in both
// tables.
static_assert(SX_COUNT(sx_norm_ko_scale_words) == SX_NORM_KO_SCALE_COUNT, "scale words");
static_assert(SX_COUNT(sx_norm_ko_scale_divisors) == SX_NORM_KO_SCALE_COUNT, "scale divisors");
// From here to the work stems, the lists have no partner table in this group; the constant has to
// change together with the list so that a loop bounded by it visits every entry and stops at the
// end.
static_assert(SX_COUNT(sx_norm_ko_counters) == SX_NORM_KO_COUNTER_COUNT, "counters");
static_assert(SX_COUNT(sx_norm_ko_game_stems) == SX_NORM_KO_GAME_STEM_COUNT, "game stems");
static_assert(SX_COUNT(sx_norm_ko_game_words) == SX_NORM_KO_GAME_WORD_COUNT, "game words");
static_assert(SX_COUNT(sx_norm_ko_label_words) == SX_NORM_KO_LABEL_WORD_COUNT, "label words");
static_assert(SX_COUNT(sx_norm_ko_label_counters) == SX_NORM_KO_LABEL_COUNTER_COUNT, "label counters");
static_assert(SX_COUNT(sx_norm_ko_work_stems) == SX_NORM_KO_WORK_STEM_COUNT, "work stems");
static_assert(SX_COUNT(sx_norm_ko_letters) == SX_NORM_KO_LETTER_COUNT, "letters");
static_assert(SX_COUNT(sx_norm_ko_letter_names) == SX_NORM_KO_LETTER_COUNT, "letter names");
static_assert(SX_COUNT(sx_norm_ko_month_words) == SX_NORM_KO_MONTH_COUNT, "months");
// The words and the two-part flags share this count of 95 rows, so a new unit needs an entry in
// each as well as in the abbreviations.
static_assert(SX_COUNT(sx_norm_ko_unit_words) == SX_NORM_KO_UNIT_COUNT, "unit words");
static_assert(SX_COUNT(sx_norm_ko_two_part_units) == SX_NORM_KO_UNIT_COUNT, "two-part units");
static_assert(SX_COUNT(sx_norm_ko_symbol_words) == SX_NORM_KO_SYMBOL_COUNT, "symbol words");
static_assert(SX_COUNT(sx_norm_ko_symbol_punctuation) == SX_NORM_KO_SYMBOL_COUNT,
              "symbol punctuation");
// A new domain needs a row here even when it is spelled out; its entry is then an empty string.
static_assert(SX_COUNT(sx_norm_ko_domain_words) == SX_NORM_DOMAIN_SEARCH_COUNT, "domain words");
// Both currency tables are held to the same count, so a new currency needs a major and a minor
// entry, with an empty string where there is no minor word.
static_assert(SX_COUNT(sx_norm_ko_currency_words) == SX_NORM_CURRENCY_COUNT, "currency words");
static_assert(SX_COUNT(sx_norm_ko_minor_currency_words) == SX_NORM_CURRENCY_COUNT,
              "minor currency words");
