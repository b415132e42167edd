#include "text_services/language_table.h"

#include <algorithm>
#include <memory>

#include "platform/strings.h"

namespace qzdom {
namespace {

constexpr LanguageRow kLanguages[] = {
    {L"Afrikaans - South Africa", L"AFK", L"", L"AFK", 1078, L"Afrikaans", L"South Africa"},
    {L"Albanian - Albania", L"SQI", L"", L"SQI", 1052, L"Albanian", L"Albania"},
    {L"Arabic - Algeria", L"ARG", L"", L"ARG", 5121, L"Arabic", L"Algeria"},
    {L"Arabic - Bahrain", L"ARH", L"", L"ARH", 15361, L"Arabic", L"Bahrain"},
    {L"Arabic - Egypt", L"ARE", L"", L"ARE", 3073, L"Arabic", L"Egypt"},
    {L"Arabic - Iraq", L"ARI", L"", L"ARI", 2049, L"Arabic", L"Iraq"},
    {L"Arabic - Jordan", L"ARJ", L"", L"ARJ", 11265, L"Arabic", L"Jordan"},
    {L"Arabic - Kuwait", L"ARK", L"", L"ARK", 13313, L"Arabic", L"Kuwait"},
    {L"Arabic - Lebanon", L"ARB", L"", L"ARB", 12289, L"Arabic", L"Lebanon"},
    {L"Arabic - Libya", L"ARL", L"", L"ARL", 4097, L"Arabic", L"Libya"},
    {L"Arabic - Morocco", L"ARM", L"", L"ARM", 6145, L"Arabic", L"Morocco"},
    {L"Arabic - Oman", L"ARO", L"", L"ARO", 8193, L"Arabic", L"Oman"},
    {L"Arabic - Qatar", L"ARQ", L"", L"ARQ", 16385, L"Arabic", L"Qatar"},
    {L"Arabic - Saudi Arabia", L"ARA", L"", L"ARA", 1025, L"Arabic", L"Saudi Arabia"},
    {L"Arabic - Syria", L"ARS", L"", L"ARS", 10241, L"Arabic", L"Syria"},
    {L"Arabic - Tunisia", L"ART", L"", L"ART", 7169, L"Arabic", L"Tunisia"},
    {L"Arabic - United Arab Emirates", L"ARU", L"", L"ARU", 14337, L"Arabic", L"United Arab Emirates"},
    {L"Arabic - Yemen", L"ARY", L"", L"ARY", 9217, L"Arabic", L"Yemen"},
    {L"Armenian - Armenia", L"HYE", L"", L"HYE", 1067, L"Armenian", L"Armenia"},
    {L"Azeri (Cyrillic) - Azerbaijan", L"AZE", L"", L"AZE", 2092, L"Azeri (Cyrillic)", L"Azerbaijan"},
    {L"Azeri (Latin) - Azerbaijan", L"AZE", L"", L"AZE", 1068, L"Azeri (Latin)", L"Azerbaijan"},
    {L"Basque - Spain", L"EUQ", L"", L"EUQ", 1069, L"Basque", L"Spain"},
    {L"Belarusian - Belarus", L"BEL", L"", L"BEL", 1059, L"Belarusian", L"Belarus"},
    {L"Bulgarian - Bulgaria", L"BGR", L"", L"BGR", 1026, L"Bulgarian", L"Bulgaria"},
    {L"Catalan - Spain", L"CAT", L"", L"CAT", 1027, L"Catalan", L"Spain"},
    {L"Chinese - Hong Kong SAR", L"ZHH", L"", L"ZHH", 3076, L"Chinese", L"Hong Kong SAR"},
    {L"Chinese - Macao SAR", L"ZHM", L"", L"ZHM", 5124, L"Chinese", L"Macao SAR"},
    {L"Chinese - China", L"CHS", L"", L"CHS", 2052, L"Chinese", L"China"},
    {L"Chinese - Singapore", L"ZHI", L"", L"ZHI", 4100, L"Chinese", L"Singapore"},
    {L"Chinese - Taiwan", L"CHT", L"", L"CHT", 1028, L"Chinese", L"Taiwan"},
    {L"Croatian - Croatia", L"HRV", L"", L"HRV", 1050, L"Croatian", L"Croatia"},
    {L"Czech - Czech Republic", L"CSY", L"", L"CSY", 1029, L"Czech", L"Czech Republic"},
    {L"Danish - Denmark", L"DAN", L"", L"DAN", 1030, L"Danish", L"Denmark"},
    {L"Divehi - Maldives", L"DIV", L"", L"DIV", 1125, L"Divehi", L"Maldives"},
    {L"Dutch - Belgium", L"NLB", L"", L"NLB", 2067, L"Dutch", L"Belgium"},
    {L"Dutch - Netherlands", L"NLD", L"", L"NLD", 1043, L"Dutch", L"Netherlands"},
    {L"English - Australia", L"ENA", L"", L"ENA", 3081, L"English", L"Australia"},
    {L"English - Belize", L"ENL", L"", L"ENL", 10249, L"English", L"Belize"},
    {L"English - Canada", L"ENC", L"", L"ENC", 4105, L"English", L"Canada"},
    {L"English - Caribbean", L"ENB", L"", L"ENB", 9225, L"English", L"Caribbean"},
    {L"English - Ireland", L"ENI", L"", L"ENI", 6153, L"English", L"Ireland"},
    {L"English - Jamaica", L"ENJ", L"", L"ENJ", 8201, L"English", L"Jamaica"},
    {L"English - New Zealand", L"ENZ", L"", L"ENZ", 5129, L"English", L"New Zealand"},
    {L"English - Philippines", L"ENP", L"", L"ENP", 13321, L"English", L"Philippines"},
    {L"English - South Africa", L"ENS", L"", L"ENS", 7177, L"English", L"South Africa"},
    {L"English - Trinidad and Tobago", L"ENT", L"", L"ENT", 11273, L"English", L"Trinidad and Tobago"},
    {L"English - United Kingdom", L"ENG", L"", L"ENG", 2057, L"English", L"United Kingdom"},
    {L"English - United States", L"ENU", L"EN", L"ENU", 1033, L"English", L"United States"},
    {L"English - Zimbabwe", L"ENW", L"", L"ENW", 12297, L"English", L"Zimbabwe"},
    {L"Estonian - Estonia", L"ETI", L"", L"ETI", 1061, L"Estonian", L"Estonia"},
    {L"Faroese - Faroe Islands", L"FOS", L"", L"FOS", 1080, L"Faroese", L"Faroe Islands"},
    {L"Farsi - Iran", L"FAR", L"", L"FAR", 1065, L"Farsi", L"Iran"},
    {L"Finnish - Finland", L"FIN", L"FI", L"FIN", 1035, L"Finnish", L"Finland"},
    {L"French - Belgium", L"FRB", L"", L"FRB", 2060, L"French", L"Belgium"},
    {L"French - Canada", L"FRC", L"", L"FRC", 3084, L"French", L"Canada"},
    {L"French - France", L"FRA", L"FR", L"FRA", 1036, L"French", L"France"},
    {L"French - Luxembourg", L"FRL", L"", L"FRL", 5132, L"French", L"Luxembourg"},
    {L"French - Monaco", L"FRM", L"", L"FRM", 6156, L"French", L"Monaco"},
    {L"French - Switzerland", L"FRS", L"", L"FRS", 4108, L"French", L"Switzerland"},
    {L"Macedonian - North Macedonia", L"MKI", L"", L"MKI", 1071, L"Macedonian", L"North Macedonia"},
    {L"Galician - Spain", L"GLC", L"", L"GLC", 1110, L"Galician", L"Spain"},
    {L"Georgian - Georgia", L"KAT", L"", L"KAT", 1079, L"Georgian", L"Georgia"},
    {L"German - Austria", L"DEA", L"", L"DEA", 3079, L"German", L"Austria"},
    {L"German - Germany", L"DEU", L"DE", L"DEU", 1031, L"German", L"Germany"},
    {L"German - Liechtenstein", L"DEC", L"", L"DEC", 5127, L"German", L"Liechtenstein"},
    {L"German - Luxembourg", L"DEL", L"", L"DEL", 4103, L"German", L"Luxembourg"},
    {L"German - Switzerland", L"DES", L"", L"DES", 2055, L"German", L"Switzerland"},
    {L"Greek - Greece", L"ELL", L"", L"ELL", 1032, L"Greek", L"Greece"},
    {L"Gujarati - India", L"GUJ", L"", L"GUJ", 1095, L"Gujarati", L"India"},
    {L"Hebrew - Israel", L"HEB", L"", L"HEB", 1037, L"Hebrew", L"Israel"},
    {L"Hindi - India", L"HIN", L"", L"HIN", 1081, L"Hindi", L"India"},
    {L"Hungarian - Hungary", L"HUN", L"", L"HUN", 1038, L"Hungarian", L"Hungary"},
    {L"Icelandic - Iceland", L"ISL", L"", L"ISL", 1039, L"Icelandic", L"Iceland"},
    {L"Indonesian - Indonesia", L"IND", L"", L"IND", 1057, L"Indonesian", L"Indonesia"},
    {L"Italian - Italy", L"ITA", L"IT", L"ITA", 1040, L"Italian", L"Italy"},
    {L"Italian - Switzerland", L"ITS", L"", L"ITS", 2064, L"Italian", L"Switzerland"},
    {L"Japanese - Japan", L"JPN", L"", L"JPN", 1041, L"Japanese", L"Japan"},
    {L"Kannada - India", L"KAN", L"", L"KAN", 1099, L"Kannada", L"India"},
    {L"Kazakh - Kazakhstan", L"KKZ", L"", L"KKZ", 1087, L"Kazakh", L"Kazakhstan"},
    {L"Konkani - India", L"KNK", L"", L"KNK", 1111, L"Konkani", L"India"},
    {L"Korean - Korea", L"KOR", L"", L"KOR", 1042, L"Korean", L"Korea"},
    {L"Kyrgyz - Kyrgyzstan", L"KYR", L"", L"KYR", 1088, L"Kyrgyz", L"Kyrgyzstan"},
    {L"Latvian - Latvia", L"LVI", L"", L"LVI", 1062, L"Latvian", L"Latvia"},
    {L"Lithuanian - Lithuania", L"LTH", L"", L"LTH", 1063, L"Lithuanian", L"Lithuania"},
    {L"Malay - Brunei", L"MSB", L"", L"MSB", 2110, L"Malay", L"Brunei"},
    {L"Malay - Malaysia", L"MSL", L"", L"MSL", 1086, L"Malay", L"Malaysia"},
    {L"Marathi - India", L"MAR", L"", L"MAR", 1102, L"Marathi", L"India"},
    {L"Mongolian - Mongolia", L"MON", L"", L"MON", 1104, L"Mongolian", L"Mongolia"},
    {L"Norwegian (Bokm\u00E5l) - Norway", L"NOR", L"NO", L"NOR", 1044, L"Norwegian (Bokm\u00E5l)", L"Norway"},
    {L"Norwegian (Nynorsk) - Norway", L"NON", L"", L"NON", 2068, L"Norwegian (Nynorsk)", L"Norway"},
    {L"Polish - Poland", L"PLK", L"", L"PLK", 1045, L"Polish", L"Poland"},
    {L"Portuguese - Brazil", L"PTB", L"PT", L"PTB", 1046, L"Portuguese", L"Brazil"},
    {L"Portuguese - Portugal", L"PTG", L"PT", L"PTG", 2070, L"Portuguese", L"Portugal"},
    {L"Punjabi - India", L"PAN", L"", L"PAN", 1094, L"Punjabi", L"India"},
    {L"Romanian - Romania", L"ROM", L"", L"ROM", 1048, L"Romanian", L"Romania"},
    {L"Russian - Russia", L"RUS", L"", L"RUS", 1049, L"Russian", L"Russia"},
    {L"Sanskrit - India", L"SAN", L"", L"SAN", 1103, L"Sanskrit", L"India"},
    {L"Serbian (Cyrillic) - Serbia and Montenegro", L"SRB", L"", L"SRB", 3098, L"Serbian (Cyrillic)",
     L"Serbia and Montenegro"},
    {L"Serbian (Latin) - Serbia and Montenegro", L"SRL", L"", L"SRL", 2074, L"Serbian (Latin)",
     L"Serbia and Montenegro"},
    {L"Slovak - Slovakia", L"SKY", L"", L"SKY", 1051, L"Slovak", L"Slovakia"},
    {L"Slovenian - Slovenia", L"SLV", L"", L"SLV", 1060, L"Slovenian", L"Slovenia"},
    {L"Spanish - Argentina", L"ESS", L"", L"ESS", 11274, L"Spanish", L"Argentina"},
    {L"Spanish - Bolivia", L"ESB", L"", L"ESB", 16394, L"Spanish", L"Bolivia"},
    {L"Spanish - Chile", L"ESL", L"", L"ESL", 13322, L"Spanish", L"Chile"},
    {L"Spanish - Colombia", L"ESO", L"", L"ESO", 9226, L"Spanish", L"Colombia"},
    {L"Spanish - Costa Rica", L"ESC", L"", L"ESC", 5130, L"Spanish", L"Costa Rica"},
    {L"Spanish - Dominican Republic", L"ESD", L"", L"ESD", 7178, L"Spanish", L"Dominican Republic"},
    {L"Spanish - Ecuador", L"ESF", L"", L"ESF", 12298, L"Spanish", L"Ecuador"},
    {L"Spanish - El Salvador", L"ESE", L"", L"ESE", 17418, L"Spanish", L"El Salvador"},
    {L"Spanish - Guatemala", L"ESG", L"", L"ESG", 4106, L"Spanish", L"Guatemala"},
    {L"Spanish - Honduras", L"ESH", L"", L"ESH", 18442, L"Spanish", L"Honduras"},
    {L"Spanish - Mexico", L"ESM", L"", L"ESM", 2058, L"Spanish", L"Mexico"},
    {L"Spanish - Nicaragua", L"ESI", L"", L"ESI", 19466, L"Spanish", L"Nicaragua"},
    {L"Spanish - Panama", L"ESA", L"", L"ESA", 6154, L"Spanish", L"Panama"},
    {L"Spanish - Paraguay", L"ESZ", L"", L"ESZ", 15370, L"Spanish", L"Paraguay"},
    {L"Spanish - Peru", L"ESR", L"", L"ESR", 10250, L"Spanish", L"Peru"},
    {L"Spanish - Puerto Rico", L"ESU", L"", L"ESU", 20490, L"Spanish", L"Puerto Rico"},
    {L"Spanish (Modern Sort) - Spain", L"ESN", L"", L"ESN", 3082, L"Spanish (Modern Sort)", L"Spain"},
    {L"Spanish (Traditional Sort) - Spain", L"ESP", L"ES", L"ESP", 1034, L"Spanish (Traditional Sort)", L"Spain"},
    {L"Spanish - United States", L"EST", L"", L"EST", 21514, L"Spanish", L"United States"},
    {L"Spanish - Uruguay", L"ESY", L"", L"ESY", 14346, L"Spanish", L"Uruguay"},
    {L"Spanish - Venezuela", L"ESV", L"", L"ESV", 8202, L"Spanish", L"Venezuela"},
    {L"Swahili - Kenya", L"SWK", L"", L"SWK", 1089, L"Swahili", L"Kenya"},
    {L"Swedish - Finland", L"SVF", L"", L"SVF", 2077, L"Swedish", L"Finland"},
    {L"Swedish - Sweden", L"SVE", L"", L"SVE", 1053, L"Swedish", L"Sweden"},
    {L"Syriac - Syria", L"SYR", L"", L"SYR", 1114, L"Syriac", L"Syria"},
    {L"Tamil - India", L"TAM", L"", L"TAM", 1097, L"Tamil", L"India"},
    {L"Tatar - Russia", L"TTT", L"", L"TTT", 1092, L"Tatar", L"Russia"},
    {L"Telugu - India", L"TEL", L"", L"TEL", 1098, L"Telugu", L"India"},
    {L"Thai - Thailand", L"THA", L"", L"THA", 1054, L"Thai", L"Thailand"},
    {L"Turkish - Turkey", L"TRK", L"", L"TRK", 1055, L"Turkish", L"Turkey"},
    {L"Ukrainian - Ukraine", L"UKR", L"", L"UKR", 1058, L"Ukrainian", L"Ukraine"},
    {L"Urdu - Pakistan", L"URD", L"", L"URD", 1056, L"Urdu", L"Pakistan"},
    {L"Uzbek (Cyrillic) - Uzbekistan", L"UZB", L"", L"UZB", 2115, L"Uzbek (Cyrillic)", L"Uzbekistan"},
    {L"Uzbek (Latin) - Uzbekistan", L"UZB", L"", L"UZB", 1091, L"Uzbek (Latin)", L"Uzbekistan"},
    {L"Vietnamese - Vietnam", L"VIT", L"", L"VIT", 1066, L"Vietnamese", L"Vietnam"},
};

/// Destroys the table when the library unloads.
constinit std::unique_ptr<CQZLanguageTable> theTable;

}  // namespace

CQZLanguageTable& CQZLanguageTable::Get() {
    if (!theTable) {
        theTable.reset(new CQZLanguageTable);
    }
    return *theTable;
}

HRESULT CQZLanguageTable::QueryInterface(REFIID, void** object) noexcept {
    if (object) {
        *object = nullptr;
    }
    return E_NOINTERFACE;
}

ULONG CQZLanguageTable::Release() noexcept {
    const ULONG count = references_.Decrement();
    if (count == 0) {
        theTable.reset();
    }
    return count;
}

std::span<const LanguageRow> CQZLanguageTable::Rows() const noexcept {
    return kLanguages;
}

LANGID CQZLanguageTable::LangIdFromAbbreviation(std::wstring_view abbreviation) const noexcept {
    if (abbreviation.empty()) {
        return 0;
    }
    const auto rows = Rows();
    const auto row = std::ranges::find_if(
        rows, [&](const LanguageRow& candidate) { return EqualsIgnoreCase(candidate.abbreviation, abbreviation); });
    return row == rows.end() ? 0 : row->langId;
}

}  // namespace qzdom
