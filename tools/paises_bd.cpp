/*
 * Holds the default database's 26 countries and splits the '|'-separated lists they are built
 * from. Each country points at one of the shared language parts and one of the given-name lists,
 * both defined in this file's anonymous namespace, so those pointers stay valid for the whole run.
 * Several countries share them: Germany, Switzerland and Austria all use kAleman and
 * kNombresAlemania. paisesDefectoBD builds its table once, on the first call, and partirLista is
 * how callers turn any of these strings into separate items.
 */
#include "tools/paises_bd.h"

namespace {

// The five strings follow IdiomaNombresBD's field order: surname beginnings, surname endings,
// place beginnings, place endings, street pattern. "Puebla de " ends in a space, so by the
// header's rule "Puebla de " with "mayor" gives "Puebla de Mayor", while "Villa" with "mayor"
// gives "Villamayor".
const IdiomaNombresBD kEspanol{
    "Alda|Arre|Barre|Carra|Echeve|Gara|Iriba|Lasa|Mendi|Olaz|Sarra|Zubi|Ceba|Altu|Ormae|Galdea|Urquiz|Baran",
    "bal|dón|guren|lde|nte|rreta|lles|zábal|rro|ncal|ndi|steguí|gorri|ñeda|rán|zarra",
    "Villa|Torre|Castro|Puebla de |Valde|Fuente|Monte|San Julián de |Alcor|Navar",
    "mayor|lobos|seca|nueva|albar|rrubia|cedro|hermosa|olmos|ribera|llana",
    "Calle {p}, {n}"};
// "Saint-" and "Fontaine-sur-" end in a hyphen, so "Saint-" with "brun" gives "Saint-Brun", but
// "Mont" with "brun" gives "Montbrun". The street pattern puts the number before the place.
const IdiomaNombresBD kFrances{
    "Beau|Ber|Cha|Dela|Fon|Gir|Lam|Mar|Pel|Roch|Tess|Vill|Cour|Dur|Lef|Mouss|Gren|Sauv",
    "ard|eau|ier|in|on|ault|and|ot|ès|elle|ac|enet|oux",
    "Saint-|Mont|Beau|Ville|Château|Roche|Fontaine-sur-|Val-|Pont-",
    "brun|fort|mesnil|court|lieu|vallon|rouge|lac|pré|sables|forêt",
    "{n} rue de {p}"};
const IdiomaNombresBD kItaliano{
    "Albe|Cala|Dell'Or|Fabbr|Ghir|Lanz|Mare|Noven|Orsol|Pedr|Rinal|Sabat|Tosc|Vald|Zanar|Carb|Gual|Ferrar",
    "ini|otti|ello|ucci|ardi|oni|etto|ieri|anti|ozzi|elli|esi|ato",
    "Castel|Monte|Borgo|Rocca|Ponte|Colle|Vigna|San Vito di ",
    "bruno|scuro|ventoso|sereno|ombroso|largo|piano|lupo|ferro",
    "Via {p} {n}"};
// "Van " ends in a space, so "Van " with "acker" gives "Van Acker", while "Vanden" with "acker"
// gives "Vandenacker".
const IdiomaNombresBD kFlamenco{
    "Van |Vanden|De |Ver|Van den |Van der ",
    "acker|hoek|damme|mol|eyck|linden|wouwer|meersch|steen|kerck|haegen|rijse|bossche|walle",
    "Sint-|Over|Neer|Oost|West|Kapel|Hoog",
    "kerke|dijk|hove|laar|brugge|heide|donk|meer|vliet",
    "{p}straat {n}"};
// The beginnings here are lower case and the endings already capitalised, so "van der " with
// "Kamp" gives "van der Kamp", whichever way the rule applies.
const IdiomaNombresBD kNeerlandes{
    "van der |van |de |ter |van den |ten ",
    "Kamp|Wiel|Brink|Molen|Veld|Dijk|Sluis|Hoeven|Laan|Horst|Weerd|Heuvel|Bosch|Pol|Haar",
    "Nieuw|Oud|Hooge|Lage|Groot|Klein|Zuid|Noord",
    "veen|dorp|wolde|broek|kerk|zijl|hoven|sloot|dam",
    "{p}weg {n}"};
const IdiomaNombresBD kAleman{
    "Brenn|Eich|Falk|Grün|Hoff|Kessel|Lind|Mahl|Rott|Stein|Wald|Zell|Hell|Kolb|Ried|Sonn|Brand",
    "er|mann|berger|ner|hof|bach|inger|ke|ert|dorf|hagen|meier|huber",
    "Ober|Unter|Neu|Alt|Bad |Hohen|Tal|Kirch|Sankt ",
    "feld|stetten|ach|heim|au|brunn|wang|stein|hausen|eck",
    "{p}straße {n}"};
const IdiomaNombresBD kNordico{
    "Holm|Lund|Skov|Dal|Bjerre|Kjær|Ny|Stor|Vester|Øster|Bro|Lille|Fjeld|Hau|Bakk|Rind|Sol",
    "gaard|berg|sen|strup|holt|bæk|by|vik|heim|rud|land|stad|mark",
    "Ny|Stor|Lille|Øster|Vester|Fjell|Skov|Sand|Strand",
    "by|vik|holm|lund|dal|berg|fjord|hus|løkke",
    "{p}vej {n}"};
const IdiomaNombresBD kIngles{
    "Ash|Black|Craw|Dun|Fair|Hal|Kings|Lang|Mor|Pen|Rad|Stan|Thorn|Wes|Whit|Brook|Hart|Tarl|Ever|Crom",
    "ford|ley|ton|wood|well|by|ham|field|more|son|croft|stead|worth|lock",
    "Ash|Black|Brook|Fair|Kings|Lang|Mill|Oak|Stone|Thorn|Wey|Red",
    "bridge|ford|field|hill|dale|wick|mouth|haven|bury|stead|combe",
    "{n} {p} Road"};
// "O'" ends in an apostrophe and triggers capitalisation, but "Mc" and "Mac" do not. The endings
// are written capitalised, so "Mc" with "Carran" still gives "McCarran".
const IdiomaNombresBD kIrlandes{
    "Mc|O'|Mac",
    "Carran|Dowd|Fallon|Garra|Kenna|Lough|Shea|Grath|Darra|Nulty|Teague|Cormac",
    "Bally|Kil|Carrick|Dun|Clon|Rath|Ennis",
    "more|kenny|fergus|garvan|mullen|dara|keel|shane",
    "{n} {p} Road"};
const IdiomaNombresBD kPortugues{
    "Ferr|Mour|Carv|Teix|Pint|Sous|Vasc|Barr|Ribe|Quar|Guim|Lob|Mach|Salg",
    "eira|ado|inho|alho|oso|ares|ão|ela|ães|eiro",
    "Vila |São Pedro de |Santa |Ponte de |Póvoa de |Alto ",
    "Mira|Lima|Serra|Ribeira|Cova|Penha|Lousã|Vale",
    "Rua {p}, {n}"};
// This street pattern is just the place followed by the number, with no word for street.
const IdiomaNombresBD kEslavo{
    "Kos|Hrib|Zupan|Mlin|Pod|Kral|Lesk|Brez|Gorj|Dvor|Hor|Kuch|Prok|Svob|Vesel|Zem|Kowal|Zawad|Sobcz|Mazur",
    "ar|ek|ovec|nik|šek|ec|an|ák|ík|ý|ski|czyk|ewicz|owski",
    "Nova |Stara |Dolnja |Gorna |Horni |Dolní |Nowa |Stary ",
    "Vas|Gora|Polje|Lhota|Ves|Wola|Brod|Dol|Lipa",
    "{p} {n}"};
const IdiomaNombresBD kKazajo{
    "Abdr|Bek|Dzhum|Ermek|Kair|Nurl|Sadyk|Tok|Zhak|Ust|Seit|Amir|Kassym|Orynb",
    "ov|baev|anov|uly|in|bekov|zhanov|ayev",
    "Ak|Kara|Ust|Taldy|Shar|Kyzyl|Zhana",
    "tobe|bulak|kol|su|kent|aryk|tau",
    "{p} Street {n}"};
const IdiomaNombresBD kTigrino{
    "Gebre|Tekle|Habte|Wolde|Asmer|Tesfa|Ghebre|Zeray|Mengs|Yohann",
    "mariam|selassie|mikael|giorgis|yesus|tsion|ab|hiwet|ezghi|tinsae",
    "Adi |Mai |Debre |Emba |Sheb ",
    "Keih|Tsada|Hadush|Abun|Gual|Daro|Nefas|Segen",
    "{p} Avenue {n}"};

// Given-name lists. Unlike the language parts, each item is a whole name and is never combined
// with another.
const char* kNombresEspana
    = "Adrián|Álvaro|Andrés|Borja|Carlos|Daniel|Diego|Enrique|Fermín|Gonzalo|Héctor|Ignacio|Javier|Jorge|Julián|"
      "Lucas|Mateo|Marcos|Nicolás|Pablo|Raúl|Rubén|Sergio|Tomás|Unai|Víctor|Iker|Aitor|Mikel|Gorka";
// Colombia and Ecuador take this list for given names but kEspanol for their surnames and places.
const char* kNombresAmerica
    = "Jhon|Wilson|Duván|Arley|Esneider|Cristian|Didier|Robinson|Brayan|Yeison|Edwin|Fredy|Harold|Wilmar|Andrés|"
      "Camilo|Julián|Santiago|Jefferson|Byron";
const char* kNombresFrancia
    = "Antoine|Bastien|Benoît|Clément|Damien|Étienne|Florian|Guillaume|Hugo|Jérémy|Julien|Kévin|Loïc|Mathieu|"
      "Nicolas|Olivier|Pierre|Quentin|Rémi|Sébastien|Théo|Valentin|Yann|Baptiste";
const char* kNombresItalia
    = "Alessio|Andrea|Christian|Davide|Emanuele|Federico|Gianluca|Jacopo|Leonardo|Lorenzo|Luca|Manuel|Matteo|"
      "Michele|Nicola|Paolo|Riccardo|Simone|Stefano|Tommaso|Valerio|Edoardo|Samuele|Giacomo";
const char* kNombresFlandes
    = "Arne|Bert|Brecht|Dries|Jens|Jonas|Kobe|Lennert|Milan|Pieter|Ruben|Seppe|Stijn|Thibau|Tuur|Wannes|Yves|"
      "Joris|Gianni|Niels";
const char* kNombresHolanda
    = "Bram|Daan|Jesse|Joost|Koen|Lars|Maarten|Niels|Pim|Rick|Ruud|Sander|Sem|Stef|Thijs|Tijmen|Wessel|Jelle|"
      "Floris|Gijs";
const char* kNombresAlemania
    = "Felix|Florian|Jakob|Jannik|Jonas|Kilian|Lukas|Matthias|Maximilian|Moritz|Niklas|Philipp|Sebastian|Simon|"
      "Stefan|Tobias|Dominik|Fabian|Lorenz|Valentin";
const char* kNombresNordicos
    = "Anders|Asger|Bjørn|Emil|Frederik|Håkon|Jesper|Kristian|Magnus|Mathias|Morten|Nikolaj|Ole|Rasmus|Sindre|"
      "Torstein|Vegard|Aksel|Eskil|Sigurd";
const char* kNombresIngleses
    = "Adam|Alex|Callum|Connor|Dylan|Ethan|Finn|Harry|Jack|Jake|Jamie|Joe|Josh|Kyle|Liam|Luke|Matt|Nathan|Owen|"
      "Ryan|Sam|Tyler|Zach|Reuben";
const char* kNombresIrlanda = "Cian|Conor|Darragh|Eoin|Fionn|Kieran|Niall|Oisín|Ronan|Seán|Tadhg|Colm|Dara|Cathal";
const char* kNombresPortugal
    = "Afonso|Bernardo|Diogo|Duarte|Gonçalo|Henrique|João|Luís|Martim|Miguel|Nuno|Rodrigo|Tiago|Vasco|Rafael";
const char* kNombresEslavos
    = "Aleš|Blaž|Domen|Gašper|Jure|Luka|Matic|Nejc|Žiga|Anže|Tomáš|Jakub|Ondrej|Filip|Marek|Adam|Bartosz|"
      "Kacper|Mateusz|Piotr";
const char* kNombresKazajos
    = "Arman|Daniyar|Yerlan|Nurlan|Timur|Ruslan|Askar|Bakhyt|Dias|Azamat|Yevgeniy|Dmitriy|Sultan|Olzhas";
const char* kNombresEritrea = "Amanuel|Awet|Dawit|Filmon|Henok|Mehari|Tesfom|Yonas|Robel|Samuel|Yafet|Aron|Sirak";

} // namespace

const std::vector<PaisDefectoBD>& paisesDefectoBD()
{
    // The fields follow PaisDefectoBD's order: id, name, demonym, language parts, given names and
    // weight. Ids run from 1 to 26 in table order. Weights are relative and total 137, so Spain's
    // 14 against Slovakia's 1 makes a Spanish rider fourteen times as common as a Slovak one.
    static const std::vector<PaisDefectoBD> paises = {
        {1, "Spain", "Spanish", &kEspanol, kNombresEspana, 14},
        {2, "France", "French", &kFrances, kNombresFrancia, 14},
        {3, "Italy", "Italian", &kItaliano, kNombresItalia, 14},
        {4, "Belgium", "Belgian", &kFlamenco, kNombresFlandes, 12},
        {5, "Netherlands", "Dutch", &kNeerlandes, kNombresHolanda, 10},
        {6, "Germany", "German", &kAleman, kNombresAlemania, 8},
        {7, "Switzerland", "Swiss", &kAleman, kNombresAlemania, 4},
        {8, "Austria", "Austrian", &kAleman, kNombresAlemania, 3},
        {9, "Denmark", "Danish", &kNordico, kNombresNordicos, 5},
        {10, "Norway", "Norwegian", &kNordico, kNombresNordicos, 4},
        {11, "Great Britain", "British", &kIngles, kNombresIngleses, 6},
        {12, "Ireland", "Irish", &kIrlandes, kNombresIrlanda, 2},
        {13, "United States", "American", &kIngles, kNombresIngleses, 4},
        {14, "Australia", "Australian", &kIngles, kNombresIngleses, 5},
        {15, "New Zealand", "New Zealander", &kIngles, kNombresIngleses, 2},
        {16, "Canada", "Canadian", &kIngles, kNombresIngleses, 2},
        {17, "Colombia", "Colombian", &kEspanol, kNombresAmerica, 7},
        {18, "Ecuador", "Ecuadorian", &kEspanol, kNombresAmerica, 2},
        {19, "Portugal", "Portuguese", &kPortugues, kNombresPortugal, 4},
        {20, "Slovenia", "Slovenian", &kEslavo, kNombresEslavos, 3},
        {21, "Poland", "Polish", &kEslavo, kNombresEslavos, 3},
        {22, "Czech Republic", "Czech", &kEslavo, kNombresEslavos, 2},
        {23, "Slovakia", "Slovak", &kEslavo, kNombresEslavos, 1},
        {24, "Luxembourg", "Luxembourgish", &kFrances, kNombresFrancia, 1},
        {25, "Kazakhstan", "Kazakh", &kKazajo, kNombresKazajos, 3},
        {26, "Eritrea", "Eritrean", &kTigrino, kNombresEritrea, 2},
    };
    // The reference points at the function-local static, so every call returns the same vector and
    // callers may keep it.
    return paises;
}

// Splits a '|'-separated list into its items, keeping empty ones. For example, "a||b" gives "a",
// "", "b".
std::vector<std::string> partirLista(const char* lista)
{
    std::vector<std::string> partes;
    std::string actual;
    // The p check stops the loop at once on a null lista, so a null pointer gives an empty vector.
    for (const char* p = lista; p && *p; ++p) {
        // Each '|' closes the current item even when it is empty, so a trailing '|' leaves an
        // empty last item.
        if (*p == '|') {
            partes.push_back(actual);
            actual.clear();
        } else {
            actual += *p;
        }
    }
    // The last item is pushed only for a non-empty string. Tracing this: "" and null give no
    // items, "a" gives one, and "a|" gives "a" and "".
    if (lista && *lista)
        partes.push_back(actual);
    return partes;
}
