"""The words on the window pictures, per language.

Czech is the game's own lettering. English takes the same boxes, so its words are chosen to fit
them: SLOW and FAST for POMALU and RYCHLE, NAME for NICK, DON'T SAVE for NEUKLADAT, LINKS for
ODKAZY, KEYS for KLÁVESY. The names of the workshop and of the media partner are their own and
stay as they are. A no-break space (\\u00a0) keeps a one-letter word with the next and a
figure with its unit.
"""

LANGUAGES = ("cs", "en")

WORDS = {
    "cs": {
        "exit": "EXIT", "slow": "POMALU", "fast": "RYCHLE",
        "game_over": "GAME OVER", "nick": "NICK", "ok": "OK", "no_save": "NEUKLADAT", "score": "SKORE",
        "save_note": ("Skóre lze uložit jen tehdy,", "když je vyšší než předchozí."),
        "menu": {"start": "START", "help": "HELP", "score": "SCORE", "links": "ODKAZY", "exit": "EXIT"},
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
        "help": ("Šipkami doleva a\u00a0doprava otáčej Santou ke třem domům vesničky. Shora padají "
                 "dárky: kopni každý k\u00a0domu, kde udělá radost. Komu co se hodí, napoví obrázky "
                 "obyvatel. Dárek body přidá, nebo ubere. Za každý nechycený dárek přijdeš o\u00a0jeden "
                 "ze tří životů. Kolo trvá nejvýš 2\u00a0min\u00a013\u00a0s. Veselé Vánoce!"),
    },
    "en": {
        "exit": "EXIT", "slow": "SLOW", "fast": "FAST",
        "game_over": "GAME OVER", "nick": "NAME", "ok": "OK", "no_save": "DON'T SAVE", "score": "SCORE",
        "save_note": ("A score can be saved only", "if it beats the one before."),
        "menu": {"start": "START", "help": "HELP", "score": "SCORE", "links": "LINKS", "exit": "EXIT"},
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
        "help": ("Turn Santa with the left and right arrow keys towards the three houses of the "
                 "village. Gifts fall from above: kick each to the house it will please; the "
                 "pictures of the people tell who likes what. A\u00a0gift adds points or takes them "
                 "away. Each gift you miss costs one of your three lives. A round lasts at most "
                 "2\u00a0min\u00a013\u00a0s. Merry Christmas!"),
    },
}


def words(lang):
    return WORDS[lang]
