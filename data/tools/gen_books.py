#!/usr/bin/env python3
"""Writes the content SQL of the demonstration book and the four template books (data/*.sql).

The committed SQL is what the build reads; this script is only how it was written. Edit the
charts, models or vouchers here, run `python3 data/tools/gen_books.py`, and commit both. The
output is the same on every run (no clock, fixed random seed).
"""

import datetime as dt
import pathlib
import random

DATA_DIR = pathlib.Path(__file__).resolve().parent.parent

# ---------------------------------------------------------------------------------------------
# Charts of accounts: one account a line, "number name".

ASSETS_ASSOCIATION = """
1000 Aineettomat oikeudet
1040 Muut pitkävaikutteiset menot
1100 Maa- ja vesialueet
1120 Rakennukset ja rakennelmat
1160 Koneet ja kalusto
1180 Muut aineelliset hyödykkeet
1190 Keskeneräiset hankinnat
1300 Osakkeet ja osuudet
1380 Muut sijoitukset
1400 Aineet ja tarvikkeet
1450 Myytävät tuotteet
1700 Jäsenmaksusaamiset
1710 Myyntisaamiset
1740 Muut saamiset
1760 Siirtosaamiset
1770 Avustussaamiset
1800 Rahoitusarvopaperit
1900 Käteiskassa
1910 Pankkitili
1920 Säästötili
"""

LIABILITIES_ASSOCIATION = """
2050 Sidotut rahastot
2060 Toimintarahasto
2070 Vapaat rahastot
2250 Edellisten tilikausien ylijäämä (alijäämä)
2370 Tilikauden ylijäämä (alijäämä) | Taseen voittotili: valitse asetuksista kohtaan Tilikauden voitto taseella.
2600 Lainat rahoituslaitoksilta, pitkäaikaiset
2680 Muut pitkäaikaiset velat
2800 Lainat rahoituslaitoksilta, lyhytaikaiset
2830 Saadut ennakot
2840 Ennakkoon maksetut jäsenmaksut
2870 Ostovelat
2900 Muut velat
2910 Ennakonpidätysvelka
2920 Sosiaaliturvamaksuvelka
2930 Eläkevakuutusmaksuvelka
2960 Siirtovelat
2970 Lomapalkkavelka
2980 Käyttämättömät kohdeavustukset
"""

# Personnel, depreciation, administration, finance and general grants: common to the
# associations, with small additions per book.
PERSONNEL = """
5000 Palkat
5100 Lomapalkat
5300 Palkkiot
5400 Kokouspalkkiot
5500 Lomapalkkavelan muutos
6100 Eläkevakuutusmaksut
6300 Sosiaaliturvamaksut
6400 Tapaturmavakuutusmaksut
6410 Työttömyysvakuutusmaksut
6420 Ryhmähenkivakuutusmaksut
6500 Muut henkilösivukulut
6800 Suunnitelman mukaiset poistot
"""

ADMINISTRATION = """
7000 Toimitilan vuokra
7010 Sähkö ja lämpö
7020 Vesi ja jätehuolto
7030 Toimitilan siivous
7040 Toimitilan korjaus ja kunnossapito
7100 Kaluston kunnossapito
7110 Pienhankinnat
7200 Matkakulut
7210 Kilometrikorvaukset
7220 Päivärahat
7300 Luottamushenkilöiden koulutus
7400 Kokous- ja neuvottelukulut
7410 Vuosikokouskulut
7500 Toimistotarvikkeet
7510 Puhelin- ja tietoliikennekulut
7520 Posti- ja lähetyskulut
7530 Atk-ohjelmistot ja -palvelut
7540 Verkkosivukulut
7600 Ilmoitus- ja markkinointikulut
7610 Edustuskulut
7700 Vakuutukset
7710 Tilintarkastus ja toiminnantarkastus
7720 Kirjanpitopalvelut
7730 Pankkikulut
7740 Jäsenmaksut muille yhteisöille
7750 Lehdet ja kirjallisuus
7760 Lahjat ja muistamiset
7900 Muut hallintokulut
"""

FINANCE_AND_GRANTS = """
9000 Korkotuotot
9010 Osinkotuotot
9050 Sijoitusten myyntivoitot
9100 Muut rahoitustuotot
9300 Korkokulut
9310 Sijoitusten myyntitappiot
9390 Muut rahoituskulut
9500 Kunnan toiminta-avustus
9510 Valtionavustus
9520 Muut yleisavustukset
9900 Tuloverot
9990 Tilikauden ylijäämä (alijäämä), tuloslaskelma | Tuloslaskelman voittorivin tili; ohjelma kirjaa tilikauden tuloksen tälle tilille.
"""

ASSOCIATION_ACTIVITY = """
3000 Kurssimaksut
3010 Osallistumismaksut
3020 Leirimaksut
3100 Tapahtumien pääsyliput
3110 Tapahtumien myyntituotot
3200 Retkien ja matkojen tuotot
3300 Julkaisujen myynti
3400 Tilojen vuokratuotot
3500 Kohdeavustukset, kunta
3510 Kohdeavustukset, valtio
3520 Kohdeavustukset, säätiöt
3900 Muut toiminnan tuotot
4000 Kurssien kulut
4010 Ohjaajien palkkiot
4100 Tapahtumien kulut
4110 Esiintyjien palkkiot
4120 Tapahtumien tarjoilut
4130 Tapahtumien tilavuokrat
4200 Retkien ja matkojen kulut
4300 Julkaisujen painatus
4400 Tarvikkeet ja materiaalit
4500 Ostetut palvelut
4900 Muut toiminnan kulut
"""

ASSOCIATION_FUNDRAISING = """
8000 Jäsenmaksut
8010 Kannatusjäsenmaksut
8100 Lahjoitukset
8200 Keräystuotot
8300 Myyjäiset ja arpajaiset
8310 Kahvio- ja kioskimyynti
8400 Mainos- ja sponsorituotot
8410 Talkootuotot
8490 Muut varainhankinnan tuotot
8500 Myyjäisten ja arpajaisten kulut
8510 Kahvion ja kioskin ostot
8520 Keräyskulut
8590 Muut varainhankinnan kulut
"""

# Accounts still to be named by the user, as the template's notice tells.
PLACEHOLDERS = """
3910 Tulotili 1
3920 Tulotili 2
3930 Tulotili 3
4910 Kulutili 1
4920 Kulutili 2
4930 Kulutili 3
"""

SPORTS_ACTIVITY = """
3000 Kausimaksut, juniorit
3010 Kausimaksut, aikuiset
3020 Harjoitusmaksut
3030 Valmennusmaksut
3100 Omien kilpailujen osallistumismaksut
3110 Kilpailujen pääsyliput
3120 Ottelutapahtumien pääsyliput
3200 Leiri- ja kurssimaksut
3210 Urheilukoulun maksut
3300 Seura-asujen myynti
3400 Kunnan kohdeavustukset
3410 Lajiliiton avustukset
3420 Säätiöiden avustukset
3900 Muut toiminnan tuotot
4000 Kilpailujen järjestämiskulut
4010 Tuomari- ja toimitsijakulut
4020 Palkinnot
4100 Osallistumismaksut muiden kilpailuihin
4110 Sarja- ja ottelumaksut
4120 Lisenssit ja vakuutukset
4200 Salivuokrat
4210 Kenttä- ja ratavuokrat
4220 Jää- ja uimahallivuorot
4300 Välineet ja varusteet
4310 Seura-asut
4320 Ensiaputarvikkeet
4400 Leiri- ja kurssikulut
4410 Urheilukoulun kulut
4500 Ostetut valmennuspalvelut
4600 Kilpailumatkat
4610 Majoitus
4620 Kuljetukset
4700 Valmentaja- ja ohjaajakoulutus
4900 Muut toiminnan kulut
5010 Valmentajien palkat
5310 Tuomaripalkkiot
"""

SPORTS_FUNDRAISING = """
8000 Jäsenmaksut
8010 Kannatusjäsenmaksut
8100 Lahjoitukset
8200 Sponsorituotot
8210 Kenttä- ja pukumainokset
8220 Käsiohjelman ilmoitukset
8300 Talkootuotot
8310 Kioskimyynti
8320 Arpajaiset
8330 Myyntituotteet
8490 Muut varainhankinnan tuotot
8500 Kioskin ostot
8510 Arpajaisten kulut
8520 Myyntituotteiden ostot
8530 Talkookulut
8590 Muut varainhankinnan kulut
"""

FEDERATION_ACTIVITY = """
3000 Koulutusten osallistumismaksut
3010 Seminaarimaksut
3100 Festivaalin pääsyliput
3110 Festivaalin myyntipaikkamaksut
3200 Julkaisujen myynti
3210 Jäsenlehden tilausmaksut
3220 Jäsenlehden ilmoitustuotot
3300 Asiantuntijapalvelut jäsenyhdistyksille
3400 Hankeavustukset, ELY-keskus
3410 Hankeavustukset, säätiöt
3420 Kuntien kohdeavustukset
3500 Näyttelytuotot
3900 Muut toiminnan tuotot
4000 Koulutusten kulut
4010 Kouluttajien palkkiot
4020 Koulutustilojen vuokrat
4100 Festivaalin esiintyjät
4110 Festivaalin tekniikka
4120 Festivaalin tilat ja järjestelyt
4130 Festivaalin markkinointi
4200 Jäsenlehden toimitus
4210 Jäsenlehden painatus
4220 Jäsenlehden jakelu
4230 Julkaisujen painatus
4300 Näyttelykulut
4400 Hankkeiden ostopalvelut
4410 Hankkeiden matkakulut
4500 Avustukset jäsenyhdistyksille
4510 Stipendit ja palkinnot
4600 Liittokokouksen kulut
4610 Liittohallituksen kokoukset
4900 Muut toiminnan kulut
5010 Toiminnanjohtajan palkka
5020 Järjestösihteerin palkka
5030 Hanketyöntekijöiden palkat
6510 Työterveyshuolto
6520 Henkilökunnan koulutus
7725 Palkanlaskentapalvelut
9515 Säätiöiden yleisavustukset
"""

FEDERATION_FUNDRAISING = """
8000 Jäsenyhdistysten jäsenmaksut
8010 Henkilöjäsenten jäsenmaksut
8020 Kannatusjäsenmaksut
8100 Lahjoitukset
8200 Adressien ja korttien myynti
8210 Tuotemyynti
8300 Arpajaiset
8490 Muut varainhankinnan tuotot
8500 Adressien ja korttien ostot
8510 Tuotemyynnin ostot
8520 Arpajaisten kulut
8590 Muut varainhankinnan kulut
"""

FEDERATION_EXTRA_BALANCE = """
1320 Sijoitusrahasto-osuudet
1720 Jäsenyhdistysten maksusaamiset
1930 Hanketili
2055 Stipendirahasto
2065 Kulttuurirahasto
2985 Käyttämättömät hankeavustukset
"""

SPORTS_EXTRA_BALANCE = """
1720 Kausimaksusaamiset
1460 Myytävät seura-asut
1930 Junioritoiminnan tili
2065 Junioritoiminnan rahasto
"""

HOUSING_CHART = """
1000 Aineettomat oikeudet
1040 Muut pitkävaikutteiset menot (perusparannukset)
1050 Keskeneräiset perusparannukset
1100 Maa-alueet
1120 Rakennukset
1130 Rakennelmat
1160 Koneet ja kalusto
1190 Keskeneräiset hankinnat
1300 Osakkeet ja osuudet
1310 Muut sijoitukset
1700 Vastikesaamiset
1710 Käyttökorvaussaamiset
1720 Vuokrasaamiset
1740 Muut saamiset
1750 Arvonlisäverosaamiset
1760 Siirtosaamiset
1910 Pankkitili, hoitovastikkeet
1920 Pankkitili, rahoitusvastikkeet
1930 Korjausrahastotili
1940 Määräaikaistalletukset
2000 Osakepääoma
2010 Rakennusrahasto
2030 Arvonkorotusrahasto
2040 Muut sidotut rahastot
2050 Korjausrahasto
2060 Uudisrakennusrahasto
2070 Muut rahastot
2250 Edellisten tilikausien voitto (tappio)
2370 Tilikauden voitto (tappio) | Taseen voittotili: valitse asetuksista kohtaan Tilikauden voitto taseella.
2400 Kertynyt poistoero
2600 Lainat rahoituslaitoksilta, pitkäaikaiset
2610 Korjauslainat
2680 Muut pitkäaikaiset velat
2800 Lainat rahoituslaitoksilta, lyhytaikaiset
2830 Ennakkoon maksetut vastikkeet
2870 Ostovelat
2900 Muut velat
2910 Ennakonpidätysvelka
2920 Sosiaaliturvamaksuvelka
2930 Eläkevakuutusmaksuvelka
2950 Arvonlisäverovelka
2960 Siirtovelat
2970 Lomapalkkavelka
3000 Hoitovastikkeet
3010 Rahoitusvastikkeet
3020 Korjausvastikkeet
3100 Vesimaksut
3110 Saunamaksut
3120 Pesutupamaksut
3130 Autopaikkamaksut
3140 Sähköauton latausmaksut
3150 Muut käyttökorvaukset
3200 Huoneistojen vuokrat
3210 Liiketilojen vuokrat
3220 Autopaikkojen vuokrat
3230 Muut vuokratuotot
3300 Avain- ja kulkutunnistemaksut
3390 Muut tuotot
4000 Palkat
4010 Hallituksen palkkiot
4020 Muut palkkiot
4050 Eläkevakuutusmaksut
4060 Sosiaaliturvamaksut
4070 Muut henkilösivukulut
4100 Isännöintipalkkio
4110 Isännöinnin lisätyöt
4120 Tilintarkastus
4130 Kirjanpitopalvelut
4140 Pankkikulut
4150 Yhtiökokouksen kulut
4160 Toimistokulut
4170 Puhelin ja posti
4180 Lakiasiainkulut
4190 Muut hallintokulut
4200 Kiinteistönhoito
4210 Kiinteistönhoidon lisätyöt
4220 Hissin huolto
4230 Ilmanvaihdon huolto
4240 Vartiointi ja kulunvalvonta
4250 Huoltotarvikkeet
4290 Muut käyttö- ja huoltokulut
4300 Ulkoalueiden hoito
4310 Lumityöt
4320 Lumen poisajo
4330 Hiekoitus ja hiekanpoisto
4340 Viheralueiden hoito
4400 Porrassiivous
4410 Ikkunanpesu
4420 Mattohuolto
4490 Muut siivouskulut
4500 Kaukolämpö
4510 Muu lämmitysenergia
4520 Lämmityslaitteiden huolto
4600 Vesi ja jätevesi
4700 Kiinteistösähkö
4710 Sähkön siirtomaksut
4800 Sekajätteen kuljetus
4810 Biojätteen kuljetus
4820 Kierrätys ja keräys
4830 Muut jätehuoltokulut
4900 Kiinteistövakuutus
4910 Hallituksen vastuuvakuutus
4920 Muut vakuutukset
5000 Tontin vuokra
5010 Muut vuokrat
5100 Kiinteistövero
5200 Vuosikorjaukset, rakennus
5210 Vuosikorjaukset, LVI
5220 Vuosikorjaukset, sähkö
5230 Vuosikorjaukset, hissit
5240 Vahinkojen korjaukset
5250 Pihan ja ulkoalueiden korjaukset
5290 Muut korjaukset
5900 Muut hoitokulut
6800 Poistot rakennuksista
6810 Poistot perusparannuksista
6820 Poistot koneista ja kalustosta
9000 Korkotuotot
9010 Osinkotuotot
9100 Muut rahoitustuotot
9300 Lainojen korkokulut
9310 Viivästyskorot
9390 Muut rahoituskulut
9800 Poistoeron muutos
9900 Tuloverot
9990 Tilikauden voitto (tappio), tuloslaskelma | Tuloslaskelman voittorivin tili; ohjelma kirjaa tilikauden tuloksen tälle tilille.
"""


class Chart(dict):
    """Account names by number, with the descriptions that some accounts carry."""

    def __init__(self, accounts, descriptions):
        super().__init__(sorted(accounts.items()))
        self.descriptions = descriptions


def parse_chart(*parts):
    accounts, descriptions = {}, {}
    for part in parts:
        for line in part.strip().splitlines():
            number, name = line.split(" ", 1)
            name, _, description = name.partition(" | ")
            number = int(number)
            assert number not in accounts, number
            assert 0 < len(name) <= 50, name
            assert len(description) <= 255, description
            accounts[number] = name
            if description:
                descriptions[number] = description
    return Chart(accounts, descriptions)


# ---------------------------------------------------------------------------------------------
# Statement models. A leaf names the range of account numbers it covers; a formula names
# earlier top-level rows by their texts.


class Group:
    def __init__(self, text, *children, turnover=False):
        self.text, self.children, self.turnover = text, children, turnover


class Leaf:
    def __init__(self, text, low, high, turnover=False, profit=False, also=()):
        self.text, self.ranges = text, [(low, high), *also]
        self.turnover, self.profit = turnover, profit

    def covers(self, number):
        return any(low <= number <= high for low, high in self.ranges)


class Formula:
    def __init__(self, text, *terms):
        self.text, self.terms = text, terms


# The layout of an association's income statement (Varsinainen toiminta, Varainhankinta,
# Sijoitus- ja rahoitustoiminta, Yleisavustukset, Tilikauden tulos, Tuloverot, the surplus): each
# group's sum row is its "Tuotto-/kulujäämä".
ASSOCIATION_INCOME = [
    Group("Varsinainen toiminta",
          Leaf("Tuotot", 3000, 3999, turnover=True),
          Group("Kulut",
                Leaf("Henkilöstökulut", 5000, 6799),
                Leaf("Poistot", 6800, 6999),
                Leaf("Muut kulut", 4000, 4999, also=[(7000, 7999)]))),
    Group("Varainhankinta",
          Leaf("Tuotot", 8000, 8499),
          Leaf("Kulut", 8500, 8999)),
    Group("Sijoitus- ja rahoitustoiminta",
          Leaf("Tuotot", 9000, 9299),
          Leaf("Kulut", 9300, 9499)),
    Leaf("Yleisavustukset", 9500, 9599),
    Formula("Tilikauden tulos", "+Varsinainen toiminta", "+Varainhankinta",
            "+Sijoitus- ja rahoitustoiminta", "+Yleisavustukset"),
    Leaf("Tuloverot", 9600, 9989),
    Leaf("Tilikauden ylijäämä (alijäämä)", 9990, 9999, profit=True),
]

ASSOCIATION_BALANCE = [
    Group("Vastaavaa",
          Group("Pysyvät vastaavat",
                Leaf("Aineettomat hyödykkeet", 1000, 1099),
                Leaf("Aineelliset hyödykkeet", 1100, 1299),
                Leaf("Sijoitukset", 1300, 1399)),
          Group("Vaihtuvat vastaavat",
                Leaf("Vaihto-omaisuus", 1400, 1499),
                Leaf("Saamiset", 1500, 1799),
                Leaf("Rahoitusarvopaperit", 1800, 1899),
                Leaf("Rahat ja pankkisaamiset", 1900, 1999))),
    Group("Vastattavaa",
          Group("Oma pääoma",
                Leaf("Rahastot", 2000, 2199),
                Leaf("Edellisten tilikausien ylijäämä (alijäämä)", 2200, 2299),
                Leaf("Tilikauden ylijäämä (alijäämä)", 2300, 2399, profit=True)),
          Group("Vieras pääoma",
                Leaf("Pitkäaikainen", 2500, 2799),
                Leaf("Lyhytaikainen", 2800, 2999))),
]

HOUSING_INCOME = [
    Group("Liikevaihto",
          Leaf("Vastikkeet", 3000, 3099),
          Leaf("Käyttökorvaukset", 3100, 3199),
          Leaf("Vuokratuotot", 3200, 3299),
          Leaf("Muut tuotot", 3300, 3999),
          turnover=True),
    Group("Kiinteistön hoitokulut",
          Leaf("Henkilöstökulut", 4000, 4099),
          Leaf("Hallinto", 4100, 4199),
          Leaf("Käyttö ja huolto", 4200, 4299),
          Leaf("Ulkoalueiden hoito", 4300, 4399),
          Leaf("Siivous", 4400, 4499),
          Leaf("Lämmitys", 4500, 4599),
          Leaf("Vesi ja jätevesi", 4600, 4699),
          Leaf("Sähkö ja kaasu", 4700, 4799),
          Leaf("Jätehuolto", 4800, 4899),
          Leaf("Vahinkovakuutukset", 4900, 4999),
          Leaf("Vuokrat", 5000, 5099),
          Leaf("Kiinteistövero", 5100, 5199),
          Leaf("Korjaukset", 5200, 5299),
          Leaf("Muut hoitokulut", 5300, 5999)),
    Formula("Hoitokate", "+Liikevaihto", "+Kiinteistön hoitokulut"),
    Leaf("Poistot", 6000, 8999),
    Formula("Liikevoitto (-tappio)", "+Hoitokate", "+Poistot"),
    Group("Rahoitustuotot ja -kulut",
          Leaf("Rahoitustuotot", 9000, 9299),
          Leaf("Rahoituskulut", 9300, 9799)),
    Formula("Voitto (tappio) ennen tilinpäätössiirtoja", "+Liikevoitto (-tappio)",
            "+Rahoitustuotot ja -kulut"),
    Leaf("Tilinpäätössiirrot", 9800, 9899),
    Leaf("Tuloverot", 9900, 9989),
    Leaf("Tilikauden voitto (tappio)", 9990, 9999, profit=True),
]

HOUSING_BALANCE = [
    Group("Vastaavaa",
          Group("Pysyvät vastaavat",
                Leaf("Aineettomat hyödykkeet", 1000, 1099),
                Leaf("Aineelliset hyödykkeet", 1100, 1299),
                Leaf("Sijoitukset", 1300, 1399)),
          Group("Vaihtuvat vastaavat",
                Leaf("Saamiset", 1500, 1799),
                Leaf("Rahat ja pankkisaamiset", 1900, 1999))),
    Group("Vastattavaa",
          Group("Oma pääoma",
                Leaf("Osakepääoma", 2000, 2009),
                Leaf("Rahastot", 2010, 2199),
                Leaf("Edellisten tilikausien voitto (tappio)", 2200, 2299),
                Leaf("Tilikauden voitto (tappio)", 2300, 2399, profit=True)),
          Leaf("Tilinpäätössiirtojen kertymä", 2400, 2499),
          Group("Vieras pääoma",
                Leaf("Pitkäaikainen", 2500, 2799),
                Leaf("Lyhytaikainen", 2800, 2999))),
]


# ---------------------------------------------------------------------------------------------
# SQL writing.


def q(text):
    return "'" + text.replace("'", "''") + "'"


def money(cents):
    assert cents >= 0
    return f"{cents // 100}.{cents % 100:02d}"


class Book:
    def __init__(self, name, title, chart, income, balance):
        self.name, self.title = name, title
        self.accounts = chart
        self.tl_id = {number: i + 1 for i, number in enumerate(chart)}
        self.income, self.balance = income, balance
        self.out = []

    def emit(self, line=""):
        self.out.append(line)

    def write_chart(self):
        self.emit("-- Tilikartta")
        # An account without a description gets the single blank the program stores for one.
        rows = [f"    ({self.tl_id[n]}, {n}, {q(name)}, {q(self.accounts.descriptions.get(n, ' '))}, 0, 0)"
                for n, name in self.accounts.items()]
        self.emit("INSERT INTO tl (tlID, tlNumero, tlNimi, tlKuvaus, tlAlkusaldo, tlLoppusaldo) VALUES")
        self.emit(",\n".join(rows) + ";")
        self.emit()

    def write_models(self):
        used = {}
        rows = []
        next_id = [1]

        def add(ma_id, node, parent, order, depth, side, top_ids):
            mr_id = next_id[0]
            next_id[0] += 1
            row = dict(mrID=mr_id, mrmaID=ma_id, parent=parent, order=order, text=node.text,
                       side=side, tilit=" ", kaava="", turnover=False, equation=False, profit=False,
                       depth=depth)
            assert len(node.text) <= 50, node.text
            rows.append(row)
            if isinstance(node, Group):
                row["turnover"] = node.turnover
                for i, child in enumerate(node.children, start=1):
                    add(ma_id, child, mr_id, i, depth + 1, side, top_ids)
            elif isinstance(node, Leaf):
                numbers = [n for n in self.accounts if node.covers(n)]
                assert numbers, (self.name, node.text)
                for n in numbers:
                    assert n not in used, (self.name, n)
                    used[n] = node.text
                row["tilit"] = "".join(f"{self.tl_id[n]}," for n in numbers)
                assert len(row["tilit"]) <= 255, (self.name, node.text)
                row["accounts"] = numbers
                row["turnover"], row["profit"] = node.turnover, node.profit
                if node.profit:
                    profit_accounts[ma_id] = numbers
            else:
                row["equation"] = True
                terms = []
                for term in node.terms:
                    sign, text = term[0], term[1:]
                    terms.append(f"{sign}{top_ids[text]},")
                row["kaava"] = "".join(terms)
            return mr_id

        def model(ma_id, tops, balance):
            top_ids = {}
            for i, node in enumerate(tops, start=1):
                side = "K"
                if balance:
                    side = "D" if node.text == "Vastaavaa" else "K"
                top_ids[node.text] = add(ma_id, node, 0, i, 0, side, top_ids)

        profit_accounts = {}
        model(1, self.income, False)
        model(2, self.balance, True)
        missing = [n for n in self.accounts if n not in used]
        assert not missing, (self.name, missing)
        # One profit account in each model: the income statement's, which the profit booking
        # writes to, and the balance sheet's, which the settings name.
        assert all(len(profit_accounts.get(m, [])) == 1 for m in (1, 2)), (self.name, profit_accounts)
        self.profit_account = profit_accounts[2][0]

        self.emit("-- Tuloslaskelma- ja tasemalli. Tilit (mrTilit) ovat tl-taulun avaimia.")
        self.emit("-- The balance sheet names its income statement (maTulosMaID) for the profit booking.")
        self.emit("INSERT INTO ma (maID, maNimi, maTyyppi, maSuojattu, maTulosMaID) VALUES")
        self.emit("    (1, 'Tuloslaskelma', 1, 0, 0),")
        self.emit("    (2, 'Tase', 2, 0, 1);")
        self.emit()
        self.emit("INSERT INTO mr (mrID, mrmaID, mrBelongsToGroup, mrGroupOrder, mrtlID, mrTeksti, "
                  "mrSaldoPuoli, mrviTyyppi, mrTilit, mrKaava, mrIsLiikevaihto, mrIsEquation, mrIsVoitto) VALUES")
        lines = []
        for r in rows:
            comment = "  " * r["depth"] + r["text"]
            if "accounts" in r:
                comment += f" [{r['accounts'][0]}-{r['accounts'][-1]}]"
            if r["profit"]:
                comment += " (voittorivi)"
            lines.append((f"    ({r['mrID']}, {r['mrmaID']}, {r['parent']}, {r['order']}, 0, {q(r['text'])}, "
                          f"{q(r['side'])}, {q(r['side'])}, {q(r['tilit'])}, {q(r['kaava'])}, "
                          f"{int(r['turnover'])}, {int(r['equation'])}, {int(r['profit'])})", comment))
        for i, (sql, comment) in enumerate(lines):
            end = ";" if i == len(lines) - 1 else ","
            self.emit(f"{sql}{end} -- {comment}")
        self.emit()

    def header(self):
        self.emit(f"-- {self.title}")
        self.emit("-- Written by data/tools/gen_books.py: change the generator and run it again.")
        self.emit()

    def save(self):
        path = DATA_DIR / f"{self.name}.sql"
        path.write_text("\n".join(self.out).rstrip() + "\n", encoding="utf-8")


def template(name, title, chart, income, balance):
    book = Book(name, title, chart, income, balance)
    book.header()
    book.write_chart()
    book.write_models()
    # Only the balance sheet's profit account: a new book takes its periods from the current year.
    book.emit("-- Asetukset: taseen voittotili")
    book.emit("INSERT INTO Settings (setSection, setKey, setString) VALUES")
    book.emit(f"    ('KONTAVA', 'VoittoTaseella', {q(str(book.tl_id[book.profit_account]))});")
    book.save()
    return book


# ---------------------------------------------------------------------------------------------
# The demonstration book: Demoyhdistys ry, a village and culture association.

MONTHS = ["tammikuu", "helmikuu", "maaliskuu", "huhtikuu", "toukokuu", "kesäkuu", "heinäkuu",
          "elokuu", "syyskuu", "lokakuu", "marraskuu", "joulukuu"]


def eur(text):
    """'1 234,50' -> cents."""
    whole, _, frac = text.replace(" ", "").partition(",")
    return int(whole) * 100 + int((frac + "00")[:2])


class Ledger:
    """The vouchers of one period, kept in date order when written."""

    def __init__(self, year, accounts):
        self.year = year
        self.accounts = accounts
        self.vouchers = []

    def add(self, month, day, text, *entries, opening=False):
        date = dt.date(self.year, month, day)
        rows = []
        for entry in entries:
            number, side, amount = entry[:3]
            own = entry[3] if len(entry) > 3 else None
            assert number in self.accounts, number
            assert side in ("D", "K")
            cents = eur(amount) if isinstance(amount, str) else amount
            assert cents > 0, (text, number)
            rows.append((number, side, cents, own))
        debit = sum(c for _, s, c, _ in rows if s == "D")
        credit = sum(c for _, s, c, _ in rows if s == "K")
        assert debit == credit, (date, text, debit, credit)
        self.vouchers.append(dict(date=date, text=text, rows=rows, opening=opening,
                                  seq=len(self.vouchers)))

    def pay(self, month, day, text, expense, amount, bank=1910):
        self.add(month, day, text, (expense, "D", amount), (bank, "K", amount))

    def receive(self, month, day, text, income, amount, bank=1910):
        self.add(month, day, text, (bank, "D", amount), (income, "K", amount))

    def ordered(self):
        return sorted(self.vouchers, key=lambda v: (v["date"], not v["opening"], v["seq"]))

    def balances(self):
        saldo = {}
        for v in self.ordered():
            for number, side, cents, _ in v["rows"]:
                saldo[number] = saldo.get(number, 0) + (cents if side == "D" else -cents)
                if number in (1900, 1910, 1920):
                    assert saldo[number] >= 0, (v["date"], v["text"], number)
        return saldo

    def closing_entries(self):
        """Opening entries of the next period: balance accounts, the result moved to 2250."""
        saldo = self.balances()
        result = sum(c for n, c in saldo.items() if n >= 3000)
        rows = []
        for number in sorted(saldo):
            cents = saldo[number] + (result if number == 2250 else 0)
            if number < 3000 and cents != 0:
                rows.append((number, "D" if cents > 0 else "K", money(abs(cents)).replace(".", ",")))
        return rows


def depreciation(book_value):
    return round(book_value * 25 / 100)


def previous_period(accounts, rng):
    led = Ledger(2025, accounts)
    led.add(1, 1, "Tilinavausviennit",
            (1160, "D", "1 800,00"), (1900, "D", "185,40"), (1910, "D", "5 412,35"),
            (1920, "D", "4 000,00"), (2060, "K", "3 000,00"), (2960, "K", "230,00"),
            (2250, "K", "8 167,75"), opening=True)
    led.pay(1, 20, "Toiminnantarkastus 2024", 2960, "230,00")
    for m in range(1, 13):
        led.pay(m, 5, f"Kerhohuoneen vuokra, {MONTHS[m - 1]}", 7000, "300,00")
        led.pay(m, 28, f"Pankin palvelumaksut, {MONTHS[m - 1]}", 7730, 760 + rng.randrange(0, 5) * 35)
    for m, day in ((1, 24), (2, 11), (2, 27), (3, 14), (3, 31), (4, 22)):
        count = rng.randrange(6, 19)
        led.receive(m, day, f"Jäsenmaksut 2025, {count} kpl", 8000, count * 2500)
    led.receive(4, 10, "Kunnan toiminta-avustus 2025", 9500, "1 600,00")
    led.pay(3, 18, "Kevätkokouksen tarjoilut", 7410, "64,90")
    led.pay(2, 3, "Vastuu- ja tapaturmavakuutus 2025", 7700, "232,00")
    led.pay(1, 15, "Verkkosivujen ylläpito 2025", 7540, "96,00")
    led.add(3, 8, "Kevätkonsertti, lipputulot",
            (1900, "D", "620,00"), (1910, "D", "455,00"), (3100, "K", "1 075,00"))
    led.pay(3, 10, "Kevätkonsertti, esiintyjän palkkio", 4110, "550,00")
    led.add(3, 11, "Kassan talletus pankkiin", (1910, "D", "600,00"), (1900, "K", "600,00"))
    led.add(7, 12, "Kyläjuhla, lipputulot ja kahvio",
            (1900, "D", "890,50"), (1910, "D", "612,00"),
            (3100, "K", "1 080,00", "Kyläjuhla, pääsyliput"),
            (8310, "K", "422,50", "Kyläjuhla, kahvio"))
    led.pay(7, 8, "Kyläjuhla, kahvion ostot", 8510, "187,35")
    led.pay(7, 14, "Kyläjuhla, esiintyjät", 4110, "700,00")
    led.add(7, 15, "Kassan talletus pankkiin", (1910, "D", "850,00"), (1900, "K", "850,00"))
    led.receive(9, 2, "Syysretki, osallistumismaksut", 3200, "1 260,00")
    led.pay(9, 14, "Syysretki, bussikuljetus", 4200, "980,00")
    led.add(12, 6, "Joulumyyjäiset",
            (1900, "D", "742,80"), (8300, "K", "742,80"))
    led.pay(12, 2, "Joulumyyjäisten arpajaispalkinnot", 8500, "118,60")
    led.add(12, 8, "Kassan talletus pankkiin", (1910, "D", "700,00"), (1900, "K", "700,00"))
    led.receive(12, 31, "Säästötilin korko 2025", 9000, "38,42", bank=1920)
    led.add(12, 31, "Suunnitelman mukaiset poistot 2025",
            (6800, "D", depreciation(180000)), (1160, "K", depreciation(180000)))
    led.add(12, 31, "Toiminnantarkastus 2025, jaksotus", (7710, "D", "250,00"), (2960, "K", "250,00"))
    return led


def current_period(accounts, opening, rng):
    led = Ledger(2026, accounts)
    led.add(1, 1, "Tilinavausviennit", *opening, opening=True)

    # Running costs of every month.
    for m in range(1, 13):
        month = MONTHS[m - 1]
        led.pay(m, 5, f"Kerhohuoneen vuokra, {month}", 7000, "320,00")
        led.pay(m, 12, f"Puhelinliittymä, {month}", 7510, "19,90")
        led.pay(m, 28, f"Pankin palvelumaksut, {month}", 7730, 840 + rng.randrange(0, 6) * 35)
    for m, amount in ((1, "96,45"), (4, "88,10"), (7, "41,75"), (10, "79,30")):
        led.pay(m, 16, f"Kerhohuoneen sähkö, {MONTHS[m - 1]}–{MONTHS[m + 1]}", 7010, amount)

    # Membership fees come in small batches from the bank through the spring.
    days = [(1, 19), (1, 26), (2, 2), (2, 6), (2, 13), (2, 20), (2, 27), (3, 6), (3, 13),
            (3, 20), (3, 27), (4, 3), (4, 17), (4, 30), (5, 15), (6, 12), (8, 21), (9, 18)]
    for m, d in days:
        count = rng.randrange(2, 15) if m <= 3 else rng.randrange(1, 4)
        led.receive(m, d, f"Jäsenmaksut 2026, {count} kpl", 8000, count * 2500)
    for m, d in ((2, 9), (3, 2), (11, 17)):
        led.receive(m, d, "Kannatusjäsenmaksu 2026", 8010, "100,00")
    led.receive(12, 18, "Jäsenmaksut 2027, maksettu ennakkoon", 2840, "75,00")

    # Administration.
    led.pay(1, 14, "Toiminnantarkastus 2025", 2960, "250,00")
    led.pay(1, 15, "Verkkosivujen ylläpito 2026", 7540, "108,00")
    led.pay(1, 30, "Kirjanpito-ohjelman vuosilisenssi", 7530, "149,00")
    led.pay(2, 4, "Vastuu- ja tapaturmavakuutus 2026", 7700, "245,00")
    led.pay(2, 18, "Maakunnan kotiseutuliiton jäsenmaksu", 7740, "85,00")
    led.pay(3, 3, "Kevätkokouksen kokouskutsu, postitus", 7520, "62,40")
    led.pay(3, 24, "Kevätkokouksen tarjoilut", 7410, "71,85")
    led.pay(4, 8, "Toimistotarvikkeet", 7500, "43,70")
    led.pay(5, 12, "Hallituksen koulutuspäivä, osallistumismaksut", 7300, "120,00")
    led.add(5, 19, "Matkakulut, koulutuspäivä",
            (7210, "D", "52,50", "Kilometrikorvaus 210 km"), (7200, "D", "14,00", "Pysäköinti"),
            (1910, "K", "66,50"))
    led.pay(6, 2, "Onnittelukukat, kunniajäsen 80 v.", 7760, "58,00")
    led.pay(9, 1, "Jäsenkirje, painatus", 4300, "184,00")
    led.pay(9, 3, "Jäsenkirje, postitus", 7520, "96,80")
    led.pay(10, 20, "Toimistotarvikkeet", 7500, "27,35")
    led.pay(11, 3, "Syyskokouksen ilmoitus paikallislehdessä", 7600, "96,00")
    led.pay(11, 24, "Syyskokouksen tarjoilut", 7410, "64,20")
    led.pay(12, 9, "Kiitoslahjat vapaaehtoisille", 7760, "120,00")
    led.add(10, 1, "Siirto säästötilille", (1920, "D", "2 000,00"), (1910, "K", "2 000,00"))

    # Grants.
    led.receive(4, 14, "Kunnan toiminta-avustus 2026", 9500, "1 800,00")
    led.receive(5, 20, "Kunnan kohdeavustus, kyläjuhla", 3500, "1 200,00")
    led.receive(6, 30, "Lahjoitus, Kyläkauppa Oy", 8100, "200,00")
    led.receive(12, 15, "Lahjoitus, muistamisten sijaan", 8100, "300,00")
    led.receive(5, 27, "Säätiön avustus kesätyöntekijän palkkaukseen", 3520, "1 800,00")

    # The club room is let for private parties.
    for m, d, amount in ((1, 12, "80,00"), (2, 23, "80,00"), (3, 16, "120,00"), (4, 20, "80,00"),
                         (5, 25, "120,00"), (6, 15, "80,00"), (8, 10, "120,00"), (9, 21, "80,00"),
                         (10, 19, "80,00"), (11, 9, "80,00")):
        led.receive(m, d, "Kerhohuoneen vuokraus, yksityistilaisuus", 3400, amount)

    # Spring photography course and autumn craft course.
    for m, d, count in ((1, 21, 6), (1, 28, 4), (2, 4, 2)):
        led.receive(m, d, f"Valokuvauskurssi, kurssimaksut {count} kpl", 3000, count * 6000)
    led.pay(2, 25, "Valokuvauskurssi, ohjaajan palkkio (lasku 114)", 4010, "640,00")
    led.pay(2, 10, "Valokuvauskurssi, tulosteet ja kehykset", 4400, "118,90")
    for m, d, count in ((9, 8, 7), (9, 15, 4), (9, 22, 1)):
        led.receive(m, d, f"Käsityökurssi, kurssimaksut {count} kpl", 3000, count * 5500)
    led.pay(9, 29, "Käsityökurssi, materiaalit", 4400, "212,60")
    led.pay(11, 30, "Käsityökurssi, ohjaajan palkkio (lasku 2026-31)", 4010, "580,00")

    # Shrovetide outing.
    led.add(2, 15, "Laskiaisrieha, kahvio",
            (1900, "D", "286,50"), (8310, "K", "286,50"))
    led.pay(2, 14, "Laskiaisrieha, kahvion ostot", 8510, "96,35")
    led.pay(2, 16, "Laskiaisrieha, mäenlaskupaikan vuokra", 4130, "80,00")

    # Spring concert.
    led.pay(4, 6, "Kevätkonsertti, ilmoitukset", 7600, "145,00")
    led.add(4, 25, "Kevätkonsertti, lipputulot",
            (1900, "D", "540,00"), (1910, "D", "660,00", "Kevätkonsertti, korttimaksut"),
            (3100, "K", "1 200,00"))
    led.add(4, 27, "Kevätkonsertti, kulut",
            (4110, "D", "600,00", "Esiintyjän palkkio (lasku 7)"),
            (4130, "D", "150,00", "Seurakuntatalon vuokra"), (1910, "K", "750,00"))
    led.add(4, 28, "Kassan talletus pankkiin", (1910, "D", "700,00"), (1900, "K", "700,00"))

    # Summer worker for the village festival, June and July.
    for m, gross, tax, pension_w, pension_e, social in (
            (6, "1 450,00", "217,50", "103,68", "252,30", "16,82"),
            (7, "1 450,00", "217,50", "103,68", "252,30", "16,82")):
        net = eur(gross) - eur(tax) - eur(pension_w)
        led.add(m, 30, f"Palkka, kesätyöntekijä, {MONTHS[m - 1]}",
                (5000, "D", gross), (2910, "K", tax), (2930, "K", pension_w), (1910, "K", net))
        led.add(m, 30, f"Palkan sivukulut, {MONTHS[m - 1]}",
                (6100, "D", pension_e), (6300, "D", social), (2930, "K", pension_e),
                (2920, "K", social))
        led.add(m + 1, 12, f"Oma-aloitteiset verot, {MONTHS[m - 1]}",
                (2910, "D", tax), (2920, "D", social), (1910, "K", eur(tax) + eur(social)))
    pension = 2 * (eur("103,68") + eur("252,30"))
    led.add(8, 20, "Työeläkevakuutusmaksu, kesä–heinäkuu", (2930, "D", pension), (1910, "K", pension))
    led.pay(6, 8, "Tapaturmavakuutus, kesätyöntekijä", 6400, "36,00")

    # Village festival.
    led.pay(7, 2, "Kyläjuhla, ilmoitukset", 7600, "210,00")
    led.pay(7, 8, "Kyläjuhla, arpajaispalkinnot", 8500, "164,25")
    led.pay(7, 9, "Kyläjuhla, kahvion ostot", 8510, "238,40")
    led.pay(7, 10, "Kyläjuhla, järjestyksenvalvonta", 4500, "360,00")
    led.add(7, 11, "Kyläjuhla, tuotot",
            (1900, "D", "1 346,00"), (1910, "D", "1 118,00", "Kyläjuhla, korttimaksut"),
            (3100, "K", "1 480,00", "Kyläjuhla, pääsyliput"),
            (8300, "K", "412,00", "Kyläjuhla, arpajaiset"),
            (8310, "K", "572,00", "Kyläjuhla, kahvio"))
    led.add(7, 13, "Kyläjuhla, esiintyjät",
            (4110, "D", "900,00", "Tanssiorkesteri (lasku 2026-118)"),
            (4110, "D", "250,00", "Lasten teatteriesitys (lasku 33)"), (1910, "K", "1 150,00"))
    led.pay(7, 13, "Kyläjuhla, teltan vuokra", 4100, "290,00")
    led.add(7, 14, "Kassan talletus pankkiin", (1910, "D", "1 300,00"), (1900, "K", "1 300,00"))

    # Autumn excursion.
    for m, d, count in ((8, 14, 18), (8, 28, 12), (9, 4, 5)):
        led.receive(m, d, f"Syysretki, osallistumismaksut {count} kpl", 3200, count * 4500)
    led.add(9, 12, "Syysretki, kulut",
            (4200, "D", "1 150,00", "Bussikuljetus"), (4200, "D", "420,00", "Museon ryhmäliput"),
            (1910, "K", "1 570,00"))

    # Christmas fair.
    led.pay(11, 28, "Joulumyyjäiset, arpajaispalkinnot", 8500, "126,80")
    led.pay(12, 4, "Joulumyyjäiset, kahvion ostot", 8510, "142,15")
    led.add(12, 5, "Joulumyyjäiset",
            (1900, "D", "684,00"), (1910, "D", "312,50", "Joulumyyjäiset, korttimaksut"),
            (8300, "K", "617,50", "Joulumyyjäiset, myyjäiset ja arpajaiset"),
            (8310, "K", "379,00", "Joulumyyjäiset, kahvio"))
    led.add(12, 7, "Kassan talletus pankkiin", (1910, "D", "650,00"), (1900, "K", "650,00"))

    # Year end.
    equipment = opening_value(opening, 1160)
    led.receive(12, 31, "Säästötilin korko 2026", 9000, "46,18", bank=1920)
    led.add(12, 31, "Suunnitelman mukaiset poistot 2026",
            (6800, "D", depreciation(equipment)), (1160, "K", depreciation(equipment)))
    led.add(12, 31, "Toiminnantarkastus 2026, jaksotus", (7710, "D", "260,00"), (2960, "K", "260,00"))
    return led


def opening_value(rows, number):
    for n, side, amount in rows:
        if n == number:
            return eur(amount) if side == "D" else -eur(amount)
    return 0


def write_period(book, led, previous):
    book.balances = led.balances()
    table_to, table_vi = ('toE', 'viE') if previous else ('"to"', 'vi')
    p = "toE" if previous else "to"
    e = "viE" if previous else "vi"
    book.emit(f"-- {'Edellisen' if previous else 'Kuluvan'} tilikauden {led.year} tositteet ja viennit")
    entry_id = 0
    for number, v in enumerate(led.ordered(), start=1):
        date = v["date"]
        flag = int(v["opening"])
        book.emit()
        book.emit(f"-- {number}  {date.day}.{date.month}.{date.year}  {v['text']}")
        book.emit(f"INSERT INTO {table_to} ({p}ID, {p}Numero, {p}Pvm, {p}Selite, {p}Avaustosite) "
                  f"VALUES ({number}, {number}, '{date.isoformat()}', {q(v['text'])}, {flag});")
        key = f"{e}ID, " if previous else ""
        book.emit(f"INSERT INTO {table_vi} ({key}{e}toID, {e}tlID, {e}Tyyppi, {e}Arvo, {e}Selite, "
                  f"{e}Avausvienti) VALUES")
        rows = v["rows"]
        for i, (acc, side, cents, own) in enumerate(rows):
            entry_id += 1
            keyval = f"{entry_id}, " if previous else ""
            end = ";" if i == len(rows) - 1 else ","
            text = own if own else v["text"]
            book.emit(f"    ({keyval}{number}, {book.tl_id[acc]}, '{side}', {money(cents)}, {q(text)}, {flag}){end}"
                      f" -- {acc} {book.accounts[acc]}")
    book.emit()


def demo(chart):
    rng = random.Random(2026)
    book = Book("demo1", "Demoyhdistys ry: esimerkkikirjanpito tilikaudelta 2026",
                chart, ASSOCIATION_INCOME, ASSOCIATION_BALANCE)
    book.header()
    book.write_chart()
    book.write_models()
    prev = previous_period(chart, rng)
    opening = prev.closing_entries()
    cur = current_period(chart, opening, rng)
    write_period(book, prev, previous=True)
    write_period(book, cur, previous=False)
    book.emit("-- Asetukset (tilikaudet, yhdistyksen nimi, saldotili ja taseen voittotili)")
    settings = [("Yhdistys", "Demoyhdistys ry"),
                ("TilikausiAlku", "1.1.2026"), ("TilikausiLoppu", "31.12.2026"),
                ("EdTilikausiAlku", "1.1.2025"), ("EdTilikausiLoppu", "31.12.2025"),
                ("LaskettavaTili", str(book.tl_id[1910])),
                ("VoittoTaseella", str(book.tl_id[book.profit_account]))]
    book.emit("INSERT INTO Settings (setSection, setKey, setString) VALUES")
    book.emit(",\n".join(f"    ('KONTAVA', {q(k)}, {q(v)})" for k, v in settings) + ";")
    book.save()
    return book, prev, cur


def main():
    association = parse_chart(ASSETS_ASSOCIATION, LIABILITIES_ASSOCIATION, ASSOCIATION_ACTIVITY,
                              PERSONNEL, ADMINISTRATION, ASSOCIATION_FUNDRAISING, FINANCE_AND_GRANTS)
    books = [
        template("perusmalli", "Yhdistyksen malli: yhdistyksen tilikartta, tuloslaskelma ja tase",
                 parse_chart(ASSETS_ASSOCIATION, LIABILITIES_ASSOCIATION, ASSOCIATION_ACTIVITY,
                             PLACEHOLDERS, PERSONNEL, ADMINISTRATION, ASSOCIATION_FUNDRAISING,
                             FINANCE_AND_GRANTS),
                 ASSOCIATION_INCOME, ASSOCIATION_BALANCE),
        template("aoymalli", "Asunto Oy:n malli: asunto-osakeyhtiön tilikartta, tuloslaskelma ja tase",
                 parse_chart(HOUSING_CHART), HOUSING_INCOME, HOUSING_BALANCE),
        template("tervakko", "Tervakko: urheiluseuran tilikartta, tuloslaskelma ja tase",
                 parse_chart(ASSETS_ASSOCIATION, LIABILITIES_ASSOCIATION, SPORTS_EXTRA_BALANCE,
                             SPORTS_ACTIVITY, PLACEHOLDERS, PERSONNEL, ADMINISTRATION,
                             SPORTS_FUNDRAISING, FINANCE_AND_GRANTS),
                 ASSOCIATION_INCOME, ASSOCIATION_BALANCE),
        template("kuparo", "Kuparoliitto: kulttuurijärjestöjen liiton tilikartta, tuloslaskelma ja tase",
                 parse_chart(ASSETS_ASSOCIATION, LIABILITIES_ASSOCIATION, FEDERATION_EXTRA_BALANCE,
                             FEDERATION_ACTIVITY, PERSONNEL, ADMINISTRATION,
                             FEDERATION_FUNDRAISING, FINANCE_AND_GRANTS),
                 ASSOCIATION_INCOME, ASSOCIATION_BALANCE),
    ]
    book, prev, cur = demo(association)
    for b in books + [book]:
        print(f"{b.name}: {len(b.accounts)} accounts")
    for name, led in (("2025", prev), ("2026", cur)):
        entries = sum(len(v["rows"]) for v in led.vouchers)
        result = sum(c for n, c in led.balances().items() if n >= 3000)
        print(f"demo1 {name}: {len(led.vouchers)} vouchers, {entries} entries, "
              f"result {-result / 100:.2f}, bank {led.balances()[1910] / 100:.2f}")


if __name__ == "__main__":
    main()
