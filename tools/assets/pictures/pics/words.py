"""The words on the window pictures, per language.

Czech is the game's own lettering. English takes the same boxes, so its words are chosen to fit
them: SLOW and FAST for POMALU and RYCHLE, NAME for NICK, DON'T SAVE for NEUKLADAT, LINKS for
ODKAZY, KEYS for KLÁVESY. The names of the workshop and of the media partner are their own and
stay as they are. A no-break space (\\u00a0) keeps a one-letter word with the next and a
figure with its unit.

Slovak, Polish and German follow po/glossary.md: START, OK and GAME OVER stay as they are
everywhere, as they do in Czech; the rest is each language's own word, shrunk to its box where
it is longer.
"""

LANGUAGES = ("cs", "en", "sk", "pl", "de")

WORDS = {
    "cs": {
        "exit": "EXIT", "slow": "POMALU", "fast": "RYCHLE",
        "game_over": "GAME OVER", "nick": "NICK", "ok": "OK", "no_save": "NEUKLADAT", "score": "SKORE",
        "save_note": ("Skóre lze uložit jen tehdy,", "když je vyšší než předchozí."),
        "menu": {"start": "START", "help": "HELP", "score": "SCORE", "links": "ODKAZY", "exit": "EXIT", "daily": "DNES"},
        "best_score": ("Nejvyšší skóre", "s hodnotou:"),
        "reached_by": ("bylo dosaženo", "hráčem:"),
        "made_by": "Hru pro vás vyrobila",
        "media_partner": "Mediální partner:",
        "media_partner_card": "mediální partner",
        "credit": "hru pro vás vyrobila Sněhová dílna",
        "banner": "Sněhová dílna a Vánoční pošta přejí veselé Vánoce",
        "keys_title": "OVLÁDÁNÍ", "keys_button": "KLÁVESY", "back_button": "ZPĚT",
        "keys": {
            "arrows": "otáčí Santou",
            "pause": "pauza a\u00a0dál",
            "escape": "pauza, menu; zavře okno",
            "music": "hudba ano, ne",
            "size": "velikost okna",
            "full": "celá obrazovka",
            "pad": "křížek otáčí, Start pauza, A\u00a0ano, B\u00a0zpět",
            "touch": "telefon: ťukni vedle čtverce",
        },
        # The help on a device with touch: the same text, the first sentence of taps.
        "help_touch": ("Ťukáním vlevo nebo vpravo od čtverce otáčej Santou ke třem domům vesničky. "
                       "Shora padají dárky: kopni každý k\u00a0domu, kde udělá radost. Komu co se hodí, "
                       "napoví obrázky obyvatel. Dárek body přidá, nebo ubere. Za každý nechycený "
                       "dárek přijdeš o\u00a0jeden ze tří životů. Kolo trvá nejvýš 2\u00a0min\u00a013\u00a0s. "
                       "Veselé Vánoce!"),
        "help": ("Šipkami nebo svými klávesami otáčej Santou ke třem domům vesničky. Shora padají "
                 "dárky: kopni každý k\u00a0domu, kde udělá radost. Komu co se hodí, napoví obrázky "
                 "obyvatel. Dárek body přidá, nebo ubere. Za každý nechycený dárek přijdeš o\u00a0jeden "
                 "ze tří životů. Kolo trvá nejvýš 2\u00a0min\u00a013\u00a0s. Veselé Vánoce!"),
    },
    "en": {
        "exit": "EXIT", "slow": "SLOW", "fast": "FAST",
        "game_over": "GAME OVER", "nick": "NAME", "ok": "OK", "no_save": "DON'T SAVE", "score": "SCORE",
        "save_note": ("A score can be saved only", "if it beats the one before."),
        "menu": {"start": "START", "help": "HELP", "score": "SCORE", "links": "LINKS", "exit": "EXIT", "daily": "TODAY"},
        "best_score": ("The best score", "so far:"),
        "reached_by": ("was reached", "by the player:"),
        "made_by": "Made for you by",
        "media_partner": "Media partner:",
        "media_partner_card": "media partner",
        "credit": "made for you by Sněhová dílna",
        "banner": "Merry Christmas from Sněhová dílna and Vánoční pošta",
        "keys_title": "CONTROLS", "keys_button": "KEYS", "back_button": "BACK",
        "keys": {
            "arrows": "turn Santa",
            "pause": "pause, resume",
            "escape": "pause, menu; closes a\u00a0panel",
            "music": "music on, off",
            "size": "window size",
            "full": "full screen",
            "pad": "D-pad turns, Start pauses, A\u00a0OK, B\u00a0back",
            "touch": "phone: tap by the square",
        },
        "help_touch": ("Tap left or right of the square to turn Santa towards the three houses of "
                       "the village. Gifts fall from above: kick each to the house it will please; the "
                       "pictures of the people tell who likes what. A\u00a0gift adds points or takes them "
                       "away. Each gift you miss costs one of your three lives. A round lasts at most "
                       "2\u00a0min\u00a013\u00a0s. Merry Christmas!"),
        "help": ("Turn Santa with the arrows or your own keys towards the three houses of the "
                 "village. Gifts fall from above: kick each to the house it will please; the "
                 "pictures of the people tell who likes what. A\u00a0gift adds points or takes them "
                 "away. Each gift you miss costs one of your three lives. A round lasts at most "
                 "2\u00a0min\u00a013\u00a0s. Merry Christmas!"),
    },
    "sk": {
        "exit": "KONIEC", "slow": "POMALY", "fast": "RÝCHLO",
        "game_over": "GAME OVER", "nick": "MENO", "ok": "OK", "no_save": "NEUKLADAŤ", "score": "SKÓRE",
        "save_note": ("Skóre sa dá uložiť len vtedy,", "keď je vyššie ako to predošlé."),
        "menu": {"start": "START", "help": "POMOC", "score": "SKÓRE", "links": "ODKAZY", "exit": "KONIEC",
                 "daily": "DNES"},
        "best_score": ("Najvyššie skóre", "s hodnotou:"),
        "reached_by": ("dosiahol", "hráč:"),
        "made_by": "Hru pre vás vyrobila",
        "media_partner": "Mediálny partner:",
        "media_partner_card": "mediálny partner",
        "credit": "hru pre vás vyrobila Sněhová dílna",
        "banner": "Sněhová dílna a Vánoční pošta prajú veselé Vianoce",
        "keys_title": "OVLÁDANIE", "keys_button": "KLÁVESY", "back_button": "SPÄŤ",
        "keys": {
            "arrows": 'otáča Santom',
            "pause": 'pauza a\u00a0ďalej',
            "escape": 'pauza, menu; zavrie okno',
            "music": 'hudba áno, nie',
            "size": 'veľkosť okna',
            "full": 'celá obrazovka',
            "pad": 'krížik otáča, Start pauza, A\u00a0áno, B\u00a0späť',
            "touch": 'telefón: ťukni vedľa štvorca',
        },
        "help_touch": ("Ťukaním vľavo alebo vpravo od štvorca otáčaj Santom k\u00a0trom domom dedinky. Zhora padajú darčeky: kopni každý k\u00a0domu, kde urobí radosť. Komu čo sedí, prezradia obrázky obyvateľov. Darček body pridá, alebo uberie. Za každý nechytený darček prídeš o\u00a0jeden z\u00a0troch životov. Kolo trvá najviac 2\u00a0min\u00a013\u00a0s. Veselé Vianoce!"),
        "help": ("Šípkami doľava a\u00a0doprava otáčaj Santom k\u00a0trom domom dedinky. Zhora padajú darčeky: kopni každý k\u00a0domu, kde urobí radosť. Komu čo sedí, prezradia obrázky obyvateľov. Darček body pridá, alebo uberie. Za každý nechytený darček prídeš o\u00a0jeden z\u00a0troch životov. Kolo trvá najviac 2\u00a0min\u00a013\u00a0s. Veselé Vianoce!"),
    },
    "pl": {
        "exit": "KONIEC", "slow": "WOLNO", "fast": "SZYBKO",
        "game_over": "GAME OVER", "nick": "NICK", "ok": "OK", "no_save": "NIE ZAPISUJ", "score": "WYNIK",
        "save_note": ("Wynik zapiszesz tylko wtedy,", "gdy pobije poprzedni."),
        "menu": {"start": "START", "help": "POMOC", "score": "WYNIKI", "links": "LINKI", "exit": "WYJŚCIE",
                 "daily": "DZIŚ"},
        "best_score": ("Najlepszy wynik", "to:"),
        "reached_by": ("a zdobył go", "gracz:"),
        "made_by": "Grę dla was zrobiła",
        "media_partner": "Partner medialny:",
        "media_partner_card": "partner medialny",
        "credit": "grę dla was zrobiła Sněhová dílna",
        "banner": "Sněhová dílna i Vánoční pošta życzą wesołych Świąt",
        "keys_title": "STEROWANIE", "keys_button": "KLAWISZE", "back_button": "WRÓĆ",
        "keys": {
            "arrows": 'kręci Mikołajem',
            "pause": 'pauza i\u00a0dalej',
            "escape": 'pauza, menu; zamyka okno',
            "music": 'muzyka tak, nie',
            "size": 'rozmiar okna',
            "full": 'pełny ekran',
            "pad": 'krzyżak obraca, Start pauza, A\u00a0tak, B\u00a0wstecz',
            "touch": 'telefon: stuknij obok kwadratu',
        },
        "help_touch": ("Stukaj z\u00a0lewej lub z\u00a0prawej kwadratu i\u00a0kręć Mikołajem ku trzem domom wioski. Z\u00a0góry lecą prezenty: kopnij każdy tam, gdzie ucieszy. Kto co lubi, zdradzą obrazki mieszkańców. Prezent doda punkty albo je zabierze. Każdy niezłapany kosztuje jedno z\u00a0trzech żyć. Runda trwa najwyżej 2\u00a0min\u00a013\u00a0s. Wesołych Świąt!"),
        "help": ("Strzałkami w\u00a0lewo i\u00a0w\u00a0prawo kręć Mikołajem ku trzem domom wioski. Z\u00a0góry lecą prezenty: kopnij każdy tam, gdzie ucieszy. Kto co lubi, zdradzą obrazki mieszkańców. Prezent doda punkty albo je zabierze. Każdy niezłapany kosztuje jedno z\u00a0trzech żyć. Runda trwa najwyżej 2\u00a0min\u00a013\u00a0s. Wesołych Świąt!"),
    },
    "de": {
        "exit": "ENDE", "slow": "LANGSAM", "fast": "SCHNELL",
        "game_over": "GAME OVER", "nick": "NAME", "ok": "OK", "no_save": "VERWERFEN", "score": "PUNKTE",
        "save_note": ("Gespeichert wird nur,", "was den alten Rekord schlägt."),
        "menu": {"start": "START", "help": "HILFE", "score": "PUNKTE", "links": "LINKS", "exit": "ENDE",
                 "daily": "HEUTE"},
        "best_score": ("Der Rekord", "steht bei:"),
        "reached_by": ("aufgestellt", "von:"),
        "made_by": "Für euch gebaut von",
        "media_partner": "Medienpartner:",
        "media_partner_card": "Medienpartner",
        "credit": "für euch gebaut von Sněhová dílna",
        "banner": "Frohe Weihnachten von Sněhová dílna und Vánoční pošta",
        "keys_title": "STEUERUNG", "keys_button": "TASTEN", "back_button": "ZURÜCK",
        "keys": {
            "arrows": 'dreht Santa',
            "pause": 'Pause, weiter',
            "escape": 'Pause, Menü; Fenster zu',
            "music": 'Musik an, aus',
            "size": 'Fenstergröße',
            "full": 'Vollbild',
            "pad": 'Kreuz dreht, Start Pause, A\u00a0ja, B\u00a0zurück',
            "touch": 'Handy: tipp neben das Feld',
        },
        "help_touch": ("Tipp links oder rechts vom Quadrat: So drehst du Santa zu den Häusern. Von oben fallen Geschenke: Kick jedes dorthin, wo es Freude macht. Wer was mag, zeigen die Bilder. Geschenke bringen Punkte oder kosten welche. Jedes verpasste kostet eins deiner drei Leben. Eine Runde dauert höchstens 2\u00a0min\u00a013\u00a0s. Frohe Weihnachten!"),
        "help": ("Mit den Pfeiltasten drehst du Santa zu den drei Häusern im Dorf. Von oben fallen Geschenke: Kick jedes dorthin, wo es Freude macht. Wer was mag, zeigen die Bilder. Geschenke bringen Punkte oder kosten welche. Jedes verpasste kostet eins deiner drei Leben. Eine Runde dauert höchstens 2\u00a0min\u00a013\u00a0s. Frohe Weihnachten!"),
    },
}


def words(lang):
    return WORDS[lang]
