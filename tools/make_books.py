#!/usr/bin/env python3
"""Writes the shipped books: each book's SVG pictures, its manifest and the catalogue, plus the
menu's and the other screens' pictures; then renders every SVG to PNG with rsvg-convert.

Run from anywhere: python3 tools/make_books.py  (tools/make_content.sh runs every generator)
The stories live here, in four languages, so pictures, texts and narration stay together.
Every SVG declares the size its picture is shown at on a 540 x 960 window; the PNG is rendered at
twice that, so it stays sharp on a window twice as large. CONTENT_DIR names another folder to
write into (the repeatability check writes into a temporary one).
"""
import json
import os
import subprocess
from pathlib import Path

import book_art as art
import repack_pngs

ROOT = Path(__file__).resolve().parent.parent
CONTENT = Path(os.environ.get("CONTENT_DIR", ROOT / "content"))
BOOKS = CONTENT / "books"
UI = CONTENT / "pictures" / "ui"
W, H = 540, 960
ZOOM = 2
# The largest each of these is shown at: the book icons on the play card, the round picture
# buttons (the End screen's home button) and the stars (the End screen's turning star).
ICON_SHOWN = (320, 320)
BUTTON_SHOWN = (200, 194)
STAR_SHOWN = (140, 140)
LANGS = ["en", "fa", "tr", "ar"]


def slide(name, w, h, body, at, begin=(0, -60), out=(0, 60), delay=0.3):
    """A slide picture of w x h whose centre rests at `at` (pixels from the page's top-left)."""
    x, y = at
    return {"name": name, "svg": art.svg(w, h, body), "target": [x - W / 2, H / 2 - y],
            "begin": list(begin), "out": list(out), "delay": delay}


def day_bg(extra=""):
    return art.sky("#bfe6f5", "#eaf7fb") + art.hills("#9ccf8a", 760, "#b7dca4") + art.grass_tufts(860) + extra


def dry_bg():
    return art.sky("#f6e7c1", "#fbf3de") + art.hills("#d8c48e", 760, "#e4d6a8")


def grey_bg():
    return art.sky("#b8c3cf", "#dde3ea") + art.hills("#8fbf84", 760, "#a9cf9c")


def evening_bg():
    return art.sky("#f5b783", "#9d86c9") + art.hills("#6f7fa8", 780, "#8a92b8") + art.tree(90, 800, 1.1, "#5d6f9a", "#6b5a6f")


def night_bg(extra=""):
    stars = [(40, 80), (120, 160), (210, 60), (330, 120), (460, 70), (500, 200), (70, 300), (280, 250), (420, 330)]
    return art.sky("#2f3a6b", "#5a5f9a") + art.sky_stars(stars) + art.hills("#3f4f7a", 800, "#4d5b88") + extra


def dawn_bg():
    return art.sky("#f7d0b0", "#bfe6f5") + art.hills("#9ccf8a", 780, "#b7dca4") + art.tree(450, 800, 1.0)


def little_cloud():
    pages = [
        {"bg": day_bg(art.tree(440, 790, 0.9)),
         "slides": [slide("cloud", 240, 160, art.cloud(120, 80, 1.1, face_on=True), (230, 300), (-120, 0), (-400, 0), 0.2),
                    slide("sun", 200, 200, art.sun(100, 100, 55), (400, 250), (60, -60), (100, 100), 0.8)],
         "text": {"en": "This is Little Cloud. She lives high up in the sky.",
                  "fa": "این ابر کوچولو است. او بالای آسمان زندگی می‌کند.",
                  "tr": "Bu Küçük Bulut. Gökyüzünde, çok yukarıda yaşıyor.",
                  "ar": "هذه الغيمة الصغيرة. تعيش عالياً في السماء."}},
        {"bg": day_bg(art.tree(100, 800, 1.0) + art.tree(460, 780, 0.8)),
         "slides": [slide("cloud", 240, 160, art.cloud(120, 80, 1.1, face_on=True), (300, 260), (160, 0), (300, 0), 0.2),
                    slide("bird", 180, 140, art.bird(80, 80, 1.3), (180, 470), (-200, 40), (-300, 100), 0.9)],
         "text": {"en": "Little Cloud sees a small bird. Hello, bird!",
                  "fa": "ابر کوچولو یک پرنده‌ی کوچک می‌بیند. سلام، پرنده!",
                  "tr": "Küçük Bulut küçük bir kuş görüyor. Merhaba kuş!",
                  "ar": "ترى الغيمة الصغيرة عصفوراً صغيراً. مرحباً يا عصفور!"}},
        {"bg": dry_bg(),
         "slides": [slide("cloud", 240, 160, art.cloud(120, 80, 1.1, face_on=True), (270, 240), (0, 100), (0, 200), 0.2),
                    slide("flower1", 120, 200, art.flower(60, 190, s=1.2, wilted=True), (170, 740), (0, -80), (0, -80), 0.7),
                    slide("flower2", 120, 200, art.flower(60, 190, s=1.2, wilted=True), (370, 760), (0, -80), (0, -80), 1.0)],
         "text": {"en": "The flowers are thirsty. They need water.",
                  "fa": "گل‌ها تشنه هستند. آن‌ها آب می‌خواهند.",
                  "tr": "Çiçekler çok susamış. Suya ihtiyaçları var.",
                  "ar": "الأزهار عطشى. إنها تحتاج إلى الماء."}},
        {"bg": grey_bg(),
         "slides": [slide("cloud", 240, 160, art.cloud(120, 80, 1.1, "#e4e9ef", face_on=True), (270, 240), (0, 60), (0, 200), 0.2),
                    slide("rain", 200, 200, art.raindrops(200, 200), (270, 450), (0, 120), (0, -200), 0.8),
                    slide("rain2", 200, 200, art.raindrops(200, 200, "#9ccbeb"), (260, 620), (0, 120), (0, -200), 1.4)],
         "text": {"en": "Little Cloud makes rain. Drip, drop, drip!",
                  "fa": "ابر کوچولو باران می‌باراند. چک، چک، چک!",
                  "tr": "Küçük Bulut yağmur yağdırıyor. Damla, damla, damla!",
                  "ar": "الغيمة الصغيرة تُمطر. طق، طق، طق!"}},
        {"bg": day_bg(),
         "slides": [slide("flower1", 140, 220, art.flower(70, 210, "#f28fb0", 1.3), (150, 720), (0, -100), (0, -100), 0.2),
                    slide("flower2", 140, 220, art.flower(70, 210, "#f7c948", 1.3), (390, 740), (0, -100), (0, -100), 0.6),
                    slide("butterfly", 120, 100, art.butterfly(60, 50, 1.2), (270, 470), (-250, 100), (250, 200), 1.2)],
         "text": {"en": "The flowers drink and grow. Now they are happy.",
                  "fa": "گل‌ها آب می‌خورند و بزرگ می‌شوند. حالا آن‌ها خوشحال‌اند.",
                  "tr": "Çiçekler su içiyor ve büyüyor. Şimdi çok mutlular.",
                  "ar": "تشرب الأزهار وتكبر. الآن هي سعيدة."}},
        {"bg": day_bg(),
         "slides": [slide("rainbow", 460, 240, art.rainbow(230, 235, 220), (270, 470), (0, -40), (0, -40), 0.2),
                    slide("sun", 200, 200, art.sun(100, 100, 55), (410, 260), (80, 80), (100, 100), 0.9),
                    slide("cloud", 240, 160, art.cloud(120, 80, 1.1, face_on=True), (150, 230), (-150, 0), (-300, 0), 1.3)],
         "text": {"en": "The sun comes back. Look, a rainbow! Thank you, Little Cloud.",
                  "fa": "خورشید برمی‌گردد. نگاه کن، رنگین‌کمان! ممنون، ابر کوچولو.",
                  "tr": "Güneş geri geliyor. Bak, bir gökkuşağı! Teşekkürler, Küçük Bulut.",
                  "ar": "تعود الشمس. انظر، قوس قزح! شكراً أيتها الغيمة الصغيرة."}},
    ]
    icon = art.sky("#bfe6f5", "#eaf7fb", 256, 256) + art.hills("#9ccf8a", 210, None, 256) + art.cloud(128, 110, 1.0, face_on=True)
    return {"id": "little-cloud", "scene": "LittleCloud", "name": "Little Cloud", "pages": pages, "icon": icon,
            "title": {"en": "Little Cloud", "fa": "ابر کوچولو", "tr": "Küçük Bulut", "ar": "الغيمة الصغيرة"},
            "tune": "C4 E4 G4 E4 F4 A4 G4 E4 D4 F4 E4 C4", "lock": None}


def sleepy_owl():
    pages = [
        {"bg": evening_bg(),
         "slides": [slide("sun", 200, 200, art.sun(100, 100, 55, face_on=True), (400, 560), (0, 120), (0, -200), 0.2),
                    slide("owl", 160, 180, art.owl(80, 95, 1.1), (200, 540), (-160, 0), (-300, 0), 0.9)],
         "text": {"en": "The sun goes down. Owl opens her big eyes.",
                  "fa": "خورشید پایین می‌رود. جغد چشم‌های بزرگش را باز می‌کند.",
                  "tr": "Güneş batıyor. Baykuş kocaman gözlerini açıyor.",
                  "ar": "تغرب الشمس. تفتح البومة عينيها الكبيرتين."}},
        {"bg": night_bg(),
         "slides": [slide("moon", 180, 180, art.moon(90, 90, 70), (380, 220), (0, -120), (0, 200), 0.2),
                    slide("stars", 240, 120, art.star(40, 60, 22) + art.star(120, 40, 16) + art.star(200, 70, 26), (180, 420), (0, -30), (0, 60), 1.0)],
         "text": {"en": "The moon comes out. The stars shine.",
                  "fa": "ماه بیرون می‌آید. ستاره‌ها می‌درخشند.",
                  "tr": "Ay çıkıyor. Yıldızlar parlıyor.",
                  "ar": "يظهر القمر. تلمع النجوم."}},
        {"bg": night_bg(art.tree(440, 820, 1.1, "#3d5a6e", "#5a4a5a")),
         "slides": [slide("owl", 160, 180, art.owl(80, 95, 1.1), (380, 560), (120, 0), (200, 0), 0.2),
                    slide("rabbit", 160, 220, art.rabbit(80, 130, 1.1), (160, 760), (-160, 0), (-300, 0), 0.9)],
         "text": {"en": "Owl says good night to Rabbit.",
                  "fa": "جغد به خرگوش می‌گوید: شب بخیر.",
                  "tr": "Baykuş tavşana iyi geceler diyor.",
                  "ar": "تقول البومة للأرنب: تصبح على خير."}},
        {"bg": night_bg('<ellipse cx="270" cy="820" rx="230" ry="60" fill="#4f77a8"/>'),
         "slides": [slide("frog", 160, 130, art.frog(80, 75, 1.2), (270, 780), (0, -100), (0, -100), 0.2),
                    slide("moon", 140, 140, art.moon(70, 70, 55), (410, 200), (0, -60), (0, 100), 0.9),
                    slide("notes", 140, 100, art.text(10, 70, 64, "#fdf1b8", "&#9835; &#9834;"), (300, 620), (-60, -40), (60, 80), 1.5)],
         "text": {"en": "Frog sings a quiet song. Ribbit, ribbit.",
                  "fa": "قورباغه آرام آواز می‌خواند. قور، قور.",
                  "tr": "Kurbağa sessiz bir şarkı söylüyor. Vrak, vrak.",
                  "ar": "يغني الضفدع أغنية هادئة. نق، نق."}},
        {"bg": night_bg(art.house(270, 820, 1.4)),
         "slides": [slide("cat", 200, 130, art.cat(110, 70, 1.1), (270, 560), (0, -60), (0, -60), 0.2),
                    slide("moon", 140, 140, art.moon(70, 70, 55), (90, 190), (-60, 0), (-100, 0), 0.9)],
         "text": {"en": "In the little house, Cat is fast asleep.",
                  "fa": "در خانه‌ی کوچک، گربه خوابیده است.",
                  "tr": "Küçük evde kedi mışıl mışıl uyuyor.",
                  "ar": "في البيت الصغير، القطة نائمة."}},
        {"bg": dawn_bg(),
         "slides": [slide("sun", 200, 200, art.sun(100, 100, 55), (140, 620), (0, -150), (0, 150), 0.2),
                    slide("owl", 160, 180, art.owl(80, 95, 1.1, sleepy=True), (400, 520), (0, 60), (0, 60), 0.9)],
         "text": {"en": "The sun comes up. Now Owl goes to sleep. Good night, Owl!",
                  "fa": "خورشید بالا می‌آید. حالا جغد می‌خوابد. شب بخیر، جغد!",
                  "tr": "Güneş doğuyor. Şimdi Baykuş uyuyor. İyi geceler Baykuş!",
                  "ar": "تشرق الشمس. الآن تنام البومة. تصبحين على خير يا بومة!"}},
    ]
    icon = art.sky("#2f3a6b", "#5a5f9a", 256, 256) + art.moon(195, 60, 35, face_on=False) + art.owl(118, 150, 1.05)
    return {"id": "sleepy-owl", "scene": "GoodNightOwl", "name": "Good Night Owl", "pages": pages, "icon": icon,
            "title": {"en": "Good Night, Owl", "fa": "شب بخیر، جغد", "tr": "İyi Geceler Baykuş", "ar": "تصبحين على خير يا بومة"},
            "tune": "G4 E4 E4 F4 D4 D4 C4 E4 G4 G4 E4 C4", "lock": None}


def little_fish():
    pages = [
        {"bg": art.sea(),
         "slides": [slide("fish", 180, 120, art.fish(95, 60, 1.2), (270, 460), (-300, 0), (400, 0), 0.2),
                    slide("bubbles", 120, 200, art.bubbles([(30, 160, 14), (70, 100, 10), (50, 40, 18)]), (400, 300), (0, -100), (0, 200), 1.0)],
         "text": {"en": "This is Little Fish. He is small and orange.",
                  "fa": "این ماهی کوچولو است. او کوچک و نارنجی است.",
                  "tr": "Bu Küçük Balık. O küçük ve turuncu.",
                  "ar": "هذه السمكة الصغيرة. إنها صغيرة وبرتقالية."}},
        {"bg": art.sea(),
         "slides": [slide("fish", 180, 120, art.fish(95, 60, 1.2), (170, 420), (-200, 0), (-300, 0), 0.2),
                    slide("crab", 220, 150, art.crab(110, 85, 1.1), (340, 780), (250, 0), (300, 0), 0.8),
                    slide("shell", 110, 90, art.shell(55, 60, 1.0), (120, 830), (0, -60), (0, -60), 1.3)],
         "text": {"en": "Little Fish meets Crab. Crab walks sideways.",
                  "fa": "ماهی کوچولو خرچنگ را می‌بیند. خرچنگ یک‌وری راه می‌رود.",
                  "tr": "Küçük Balık yengeçle tanışıyor. Yengeç yan yan yürüyor.",
                  "ar": "تلتقي السمكة الصغيرة بالسلطعون. يمشي السلطعون جانباً."}},
        {"bg": art.sea(),
         "slides": [slide("turtle", 240, 150, art.turtle(110, 70, 1.1), (290, 520), (-350, 0), (400, 0), 0.2),
                    slide("fish", 150, 100, art.fish(80, 50, 1.0, flip=True), (400, 300), (200, 0), (300, 0), 1.2)],
         "text": {"en": "Big Turtle swims slowly. Hello, Turtle!",
                  "fa": "لاک‌پشت بزرگ آهسته شنا می‌کند. سلام، لاک‌پشت!",
                  "tr": "Büyük Kaplumbağa yavaş yavaş yüzüyor. Merhaba Kaplumbağa!",
                  "ar": "تسبح السلحفاة الكبيرة ببطء. مرحباً يا سلحفاة!"}},
        {"bg": art.sea(),
         "slides": [slide("seaweed", 140, 280, art.seaweed(70, 275, 1.0), (120, 700), (0, -150), (0, -150), 0.2),
                    slide("seaweed2", 140, 280, art.seaweed(70, 275, 0.9, "#4f9a6e"), (430, 710), (0, -150), (0, -150), 0.5),
                    slide("fish", 150, 100, art.fish(80, 50, 1.0), (280, 560), (0, 150), (0, 250), 1.1)],
         "text": {"en": "Little Fish plays in the green seaweed.",
                  "fa": "ماهی کوچولو لای علف‌های سبز دریا بازی می‌کند.",
                  "tr": "Küçük Balık yeşil yosunların arasında oynuyor.",
                  "ar": "تلعب السمكة الصغيرة بين الأعشاب الخضراء."}},
        {"bg": art.sea(),
         "slides": [slide("fish", 150, 100, art.fish(80, 50, 1.0), (200, 380), (-300, 0), (400, 0), 0.2),
                    slide("fish2", 150, 100, art.fish(80, 50, 0.9, "#f28b9b"), (360, 470), (-400, 0), (400, 0), 0.6),
                    slide("fish3", 150, 100, art.fish(80, 50, 0.9, "#8ec5f0"), (220, 560), (-350, 0), (400, 0), 1.0)],
         "text": {"en": "His friends come to play. They swim together.",
                  "fa": "دوستانش برای بازی می‌آیند. آن‌ها با هم شنا می‌کنند.",
                  "tr": "Arkadaşları oynamaya geliyor. Birlikte yüzüyorlar.",
                  "ar": "يأتي أصدقاؤها للعب. يسبحون معاً."}},
        {"bg": art.sea(),
         "slides": [slide("fish", 180, 120, art.fish(95, 60, 1.2), (270, 440), (0, 120), (0, 200), 0.2),
                    slide("starfish", 120, 120, art.starfish(60, 60, 1.1), (130, 800), (0, -80), (0, -80), 0.8),
                    slide("heart", 120, 100, art.heart(60, 55, 1.3), (390, 300), (0, -80), (0, 150), 1.4)],
         "text": {"en": "The big blue sea is their happy home.",
                  "fa": "دریای بزرگ آبی خانه‌ی شاد آن‌هاست.",
                  "tr": "Büyük mavi deniz onların mutlu evi.",
                  "ar": "البحر الأزرق الكبير هو بيتهم السعيد."}},
    ]
    icon = art.sky("#8fd3e8", "#3f8fbf", 256, 256) + art.fish(128, 128, 1.3) + art.bubbles([(200, 70, 12), (220, 40, 8)])
    lock = {"key": "unlock1", "msg": "book-lock-question", "url": "https://platform.example.com/rate",
            "stars": True, "msgCode": "book-stars-thanks", "open": False}
    return {"id": "little-fish", "scene": "LittleFish", "name": "Little Fish", "pages": pages, "icon": icon,
            "title": {"en": "Little Fish", "fa": "ماهی کوچولو", "tr": "Küçük Balık", "ar": "السمكة الصغيرة"},
            "tune": "E4 G4 A4 G4 E4 D4 C4 D4 E4 G4 E4 D4", "lock": lock}


def write(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text, encoding="utf-8")


def write_book(book):
    root = BOOKS / book["id"]
    pages = []
    for i, page in enumerate(book["pages"], start=1):
        folder = f"page{i}"
        write(root / "art" / folder / "background.svg", art.svg(W, H, page["bg"]))
        slides = []
        for s in page["slides"]:
            write(root / "art" / folder / f"{s['name']}.svg", s["svg"])
            slides.append({"picture": f"{folder}/{s['name']}.png", "target": s["target"], "begin": s["begin"],
                           "out": s["out"], "delay": s["delay"]})
        pages.append({"background": f"{folder}/background.png", "backgroundSize": 1, "slides": slides, "text": page["text"]})
    write(root / "art" / "icon.svg", art.svg(256, 256, book["icon"], ICON_SHOWN))
    manifest = {
        "name": book["name"],
        "scene": book["scene"],
        "title": book["title"],
        "icon": "icon.png",
        "music": "music.ogg",
        "tune": book["tune"],
        "narration": {lang: [f"voice/{lang}/page{i}.ogg" for i in range(1, len(pages) + 1)] for lang in LANGS},
        "pages": pages,
    }
    if book["lock"]:
        manifest["lock"] = book["lock"]
    write(root / "book.json", json.dumps(manifest, ensure_ascii=False, indent=2) + "\n")


def rounded_button(w, h, color, glyph):
    return art.svg(w, h, shown=BUTTON_SHOWN, body=f'<rect x="4" y="8" width="{w-8}" height="{h-12}" rx="{h/2-6}" fill="#00000022"/>'
                         f'<rect x="4" y="2" width="{w-8}" height="{h-12}" rx="{h/2-6}" fill="{color}"/>' + glyph)


def write_ui():
    white = "#ffffff"
    glyphs = {
        "next": '<path d="M44,30 L78,55 L44,80 Z" fill="#fff"/>',
        "prev": '<path d="M76,30 L42,55 L76,80 Z" fill="#fff"/>',
        "pause": '<rect x="42" y="32" width="12" height="46" rx="4" fill="#fff"/><rect x="66" y="32" width="12" height="46" rx="4" fill="#fff"/>',
        "home": '<path d="M30,58 L60,30 L90,58 Z" fill="#fff"/><rect x="40" y="56" width="40" height="28" fill="#fff"/><rect x="54" y="66" width="12" height="18" fill="#7aa6d9"/>',
        "play": '<path d="M46,28 L84,55 L46,82 Z" fill="#fff"/>',
        "back": '<path d="M70,30 L40,55 L70,80" stroke="#fff" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
        "about": '<circle cx="60" cy="34" r="7" fill="#fff"/><rect x="53" y="47" width="14" height="36" rx="6" fill="#fff"/>',
        "quit": '<path d="M42,34 L78,76 M78,34 L42,76" stroke="#fff" stroke-width="12" stroke-linecap="round"/>',
        "ok": '<path d="M36,56 L54,74 L86,38" stroke="#fff" stroke-width="12" fill="none" stroke-linecap="round" stroke-linejoin="round"/>',
        "resume": '<path d="M46,28 L84,55 L46,82 Z" fill="#fff"/>',
    }
    colors = {"next": "#f2a65a", "prev": "#f2a65a", "pause": "#7aa6d9", "home": "#7aa6d9", "play": "#6cbf84",
              "back": "#7aa6d9", "about": "#b79ad9", "quit": "#e58a8a", "ok": "#6cbf84", "resume": "#6cbf84"}
    for name, glyph in glyphs.items():
        write(UI / "art" / f"{name}.svg", rounded_button(120, 116, colors[name], glyph))
    write(UI / "art" / "yes.svg", rounded_button(120, 116, "#6cbf84", glyphs["ok"]))
    write(UI / "art" / "no.svg", rounded_button(120, 116, "#e58a8a", glyphs["quit"]))
    write(UI / "art" / "lock.svg", art.svg(96, 110, '<path d="M26,50 V34 a22,22 0 0 1 44,0 V50" stroke="#8a7a94" stroke-width="12" fill="none"/>'
                                                       '<rect x="12" y="48" width="72" height="58" rx="14" fill="#f7c948"/><circle cx="48" cy="74" r="9" fill="#8a6a3a"/>'))
    write(UI / "art" / "star_empty.svg", art.svg(96, 96, art.star(48, 50, 44, "#8f84b8"), STAR_SHOWN))
    write(UI / "art" / "star_full.svg", art.svg(96, 96, art.star(48, 50, 44, "#f7c948"), STAR_SHOWN))
    write(UI / "art" / "panel.svg", art.svg(460, 360, '<rect x="6" y="12" width="448" height="342" rx="40" fill="#00000022"/>'
                                                      '<rect x="6" y="4" width="448" height="342" rx="40" fill="#fffaf2" stroke="#e9dcc8" stroke-width="4"/>'))
    write(UI / "art" / "spinner.svg", art.svg(96, 96, "".join(
        f'<circle cx="48" cy="12" r="8" fill="#7aa6d9" opacity="{0.2 + 0.1 * i}" transform="rotate({i * 45} 48 48)"/>' for i in range(8))))
    write(UI / "art" / "ripple.svg", art.svg(120, 120, '<circle cx="60" cy="60" r="54" fill="none" stroke="#ffffff" stroke-width="10"/>'))
    # Menu background: a soft meadow with a reading nook feeling.
    menu = (art.sky("#cdeaf5", "#fdf6ea") + art.cloud(110, 150, 0.7) + art.cloud(430, 230, 0.55)
            + art.hills("#b5dba0", 840, "#cbe6b8") + art.flower(60, 930, "#f28fb0", 0.8) + art.flower(490, 935, "#f7c948", 0.8))
    write(UI / "art" / "menu_background.svg", art.svg(W, H, menu))
    end = (art.sky("#fde8c8", "#fdf6ea") + art.rainbow(270, 520, 230) + art.hills("#b5dba0", 860, "#cbe6b8")
           + "".join(art.star(x, y, r, "#f7c948") for x, y, r in ((80, 160, 24), (460, 120, 30), (400, 300, 18), (140, 340, 16))))
    write(UI / "art" / "end_background.svg", art.svg(W, H, end))
    about = art.sky("#e3f1e6", "#fdf6ea") + art.hills("#b5dba0", 880, "#cbe6b8") + art.tree(450, 900, 0.8)
    write(UI / "art" / "about_background.svg", art.svg(W, H, about))
    splash = art.sky("#fdf6ea", "#fdf6ea")
    write(UI / "art" / "splash_background.svg", art.svg(W, H, splash))
    logo = ('<circle cx="150" cy="150" r="140" fill="#cdeaf5"/>'
            '<path d="M60,110 Q105,90 150,115 Q195,90 240,110 L240,210 Q195,190 150,215 Q105,190 60,210 Z" fill="#fffaf2" stroke="#7aa6d9" stroke-width="8" stroke-linejoin="round"/>'
            '<path d="M150,115 L150,215" stroke="#7aa6d9" stroke-width="6"/>'
            + art.star(150, 70, 26, "#f7c948") + art.heart(105, 160, 0.45, "#f28b9b") + art.heart(195, 160, 0.45, "#6cbf84"))
    write(UI / "art" / "logo.svg", art.svg(300, 300, logo))
    badge = '<rect x="2" y="2" width="156" height="44" rx="22" fill="#ffffffcc"/>' + art.star(28, 24, 14, "#f7c948") + '<circle cx="60" cy="24" r="6" fill="#7aa6d9"/><circle cx="82" cy="24" r="6" fill="#6cbf84"/><circle cx="104" cy="24" r="6" fill="#f2a65a"/><circle cx="126" cy="24" r="6" fill="#e58a8a"/>'
    write(UI / "art" / "platform_badge.svg", art.svg(160, 48, badge))


def render_all():
    for svg in sorted(list(BOOKS.rglob("*.svg")) + list(UI.rglob("*.svg"))):
        # art/<...>.svg renders to the same place without the art/ folder.
        parts = list(svg.parts)
        idx = len(parts) - 1 - parts[::-1].index("art")
        out = Path(*parts[:idx], *parts[idx + 1:]).with_suffix(".png")
        out.parent.mkdir(parents=True, exist_ok=True)
        subprocess.run(["rsvg-convert", "--zoom", str(ZOOM), "-o", str(out), str(svg)], check=True)
        repack_pngs.repack(out)


def main():
    books = [little_cloud(), sleepy_owl(), little_fish()]
    for b in books:
        write_book(b)
    write(BOOKS / "catalogue.json", json.dumps({"books": [b["id"] for b in books]}, indent=2) + "\n")
    write_ui()
    render_all()


if __name__ == "__main__":
    main()
