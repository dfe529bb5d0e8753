"""Drawing kit for the books' pictures: small functions that return SVG fragments.

Coordinates are SVG's (y down). Every character has a friendly face; the palette is soft and
shared by all books so the app looks like one family.
"""

INK = "#4a3b52"


def face(cx, cy, s=1.0, sleepy=False):
    """Two eyes and a smile, centred on (cx, cy)."""
    ex = 9 * s
    if sleepy:
        eyes = (f'<path d="M{cx-ex-5*s},{cy} q{5*s},{5*s} {10*s},0" stroke="{INK}" stroke-width="{2.5*s}" fill="none" stroke-linecap="round"/>'
                f'<path d="M{cx+ex-5*s},{cy} q{5*s},{5*s} {10*s},0" stroke="{INK}" stroke-width="{2.5*s}" fill="none" stroke-linecap="round"/>')
    else:
        eyes = (f'<circle cx="{cx-ex}" cy="{cy}" r="{3.5*s}" fill="{INK}"/>'
                f'<circle cx="{cx+ex}" cy="{cy}" r="{3.5*s}" fill="{INK}"/>')
    cheeks = (f'<circle cx="{cx-ex-6*s}" cy="{cy+8*s}" r="{4*s}" fill="#f4a6a6" opacity="0.7"/>'
              f'<circle cx="{cx+ex+6*s}" cy="{cy+8*s}" r="{4*s}" fill="#f4a6a6" opacity="0.7"/>')
    smile = f'<path d="M{cx-7*s},{cy+8*s} q{7*s},{7*s} {14*s},0" stroke="{INK}" stroke-width="{2.5*s}" fill="none" stroke-linecap="round"/>'
    return eyes + cheeks + smile


def sky(top, bottom, w=540, h=960):
    return (f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
            f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/></linearGradient></defs>'
            f'<rect width="{w}" height="{h}" fill="url(#sky)"/>')


def hills(color, y, back=None, h=960):
    out = ""
    if back:
        out += f'<path d="M0,{y-60} C140,{y-140} 260,{y-20} 380,{y-90} S540,{y-60} 540,{y-70} L540,{h} L0,{h} Z" fill="{back}"/>'
    out += f'<path d="M0,{y} C120,{y-70} 240,{y+20} 330,{y-40} S500,{y-10} 540,{y-30} L540,{h} L0,{h} Z" fill="{color}"/>'
    return out


def grass_tufts(y, color="#7fb86e", n=9):
    out = ""
    for i in range(n):
        x = 30 + i * 60
        out += f'<path d="M{x},{y} l6,-18 l6,18 l6,-14 l4,14 Z" fill="{color}"/>'
    return out


def sun(cx, cy, r=60, face_on=True):
    rays = "".join(
        f'<rect x="{cx-5}" y="{cy-r-28}" width="10" height="22" rx="5" fill="#f7c948" transform="rotate({a} {cx} {cy})"/>'
        for a in range(0, 360, 30))
    body = f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#fcd96a" stroke="#f7c948" stroke-width="6"/>'
    return rays + body + (face(cx, cy - 4, r / 40) if face_on else "")


def cloud(cx, cy, s=1.0, color="#ffffff", face_on=False, sleepy=False):
    parts = [(-50, 10, 38), (-15, -15, 48), (30, -5, 42), (60, 15, 30), (0, 20, 40)]
    out = "".join(f'<circle cx="{cx+dx*s}" cy="{cy+dy*s}" r="{r*s}" fill="{color}"/>' for dx, dy, r in parts)
    out += f'<rect x="{cx-75*s}" y="{cy+5*s}" width="{150*s}" height="{40*s}" rx="{20*s}" fill="{color}"/>'
    if face_on:
        out += face(cx + 5 * s, cy + 5 * s, s * 1.2, sleepy)
    return out


def tree(x, y, s=1.0, leaf="#6fb36a", trunk="#a0755a"):
    return (f'<rect x="{x-12*s}" y="{y-90*s}" width="{24*s}" height="{90*s}" rx="{8*s}" fill="{trunk}"/>'
            f'<circle cx="{x}" cy="{y-130*s}" r="{60*s}" fill="{leaf}"/>'
            f'<circle cx="{x-40*s}" cy="{y-100*s}" r="{40*s}" fill="{leaf}"/>'
            f'<circle cx="{x+42*s}" cy="{y-104*s}" r="{38*s}" fill="{leaf}"/>')


def flower(x, y, petal="#f28fb0", s=1.0, wilted=False):
    stem_color = "#b59b6a" if wilted else "#5e9e55"
    if wilted:
        petal = "#c9a98a"
        head = f'<g transform="rotate(55 {x} {y-70*s})">'
    else:
        head = "<g>"
    petals = "".join(
        f'<ellipse cx="{x}" cy="{y-95*s}" rx="{12*s}" ry="{22*s}" fill="{petal}" transform="rotate({a} {x} {y-70*s})"/>'
        for a in range(0, 360, 60))
    return (f'<path d="M{x},{y} C{x-10*s},{y-30*s} {x+10*s},{y-50*s} {x},{y-70*s}" stroke="{stem_color}" stroke-width="{7*s}" fill="none"/>'
            f'<ellipse cx="{x+14*s}" cy="{y-30*s}" rx="{16*s}" ry="{7*s}" fill="{stem_color}" transform="rotate(-30 {x+14*s} {y-30*s})"/>'
            + head + petals + f'<circle cx="{x}" cy="{y-70*s}" r="{14*s}" fill="#fcd96a"/></g>')


def bird(cx, cy, s=1.0, color="#7db7e8"):
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{40*s}" ry="{30*s}" fill="{color}"/>'
            f'<circle cx="{cx+30*s}" cy="{cy-22*s}" r="{22*s}" fill="{color}"/>'
            f'<path d="M{cx+50*s},{cy-24*s} l{16*s},{6*s} l{-16*s},{6*s} Z" fill="#f7a440"/>'
            f'<circle cx="{cx+36*s}" cy="{cy-28*s}" r="{4*s}" fill="{INK}"/>'
            f'<path d="M{cx-10*s},{cy-5*s} q{-30*s},{-45*s} {-45*s},{-10*s} q{20*s},{20*s} {45*s},{10*s}" fill="#5a9bd4"/>')


def butterfly(cx, cy, s=1.0, color="#c79be0"):
    return (f'<ellipse cx="{cx-22*s}" cy="{cy-14*s}" rx="{22*s}" ry="{18*s}" fill="{color}"/>'
            f'<ellipse cx="{cx+22*s}" cy="{cy-14*s}" rx="{22*s}" ry="{18*s}" fill="{color}"/>'
            f'<ellipse cx="{cx-16*s}" cy="{cy+14*s}" rx="{15*s}" ry="{13*s}" fill="#f2b8d8"/>'
            f'<ellipse cx="{cx+16*s}" cy="{cy+14*s}" rx="{15*s}" ry="{13*s}" fill="#f2b8d8"/>'
            f'<rect x="{cx-4*s}" y="{cy-22*s}" width="{8*s}" height="{46*s}" rx="{4*s}" fill="{INK}"/>')


def raindrops(w, h, color="#7db7e8"):
    out = ""
    for i, (x, y) in enumerate([(30, 20), (90, 60), (150, 10), (60, 120), (120, 140), (180, 90), (20, 170), (170, 180)]):
        if x < w and y < h:
            out += f'<path d="M{x},{y} q-10,18 0,24 q10,-6 0,-24 Z" fill="{color}"/>'
    return out


def rainbow(cx, cy, r=200):
    colors = ["#f28b82", "#fbbc6b", "#fce08a", "#a8d88a", "#8ec5f0", "#b9a3e3"]
    return "".join(
        f'<path d="M{cx-(r-i*16)},{cy} A{r-i*16},{r-i*16} 0 0 1 {cx+(r-i*16)},{cy}" stroke="{c}" stroke-width="16" fill="none"/>'
        for i, c in enumerate(colors))


def moon(cx, cy, r=60, face_on=True):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#fdf1b8"/>'
            f'<circle cx="{cx-18}" cy="{cy-14}" r="{9}" fill="#f2e29a"/><circle cx="{cx+20}" cy="{cy+18}" r="{6}" fill="#f2e29a"/>'
            + (face(cx, cy, r / 45, sleepy=True) if face_on else ""))


def star(cx, cy, r=14, color="#fdf1b8"):
    import math
    pts = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        pts.append(f"{cx + rr * math.cos(a):.1f},{cy - rr * math.sin(a):.1f}")
    return f'<polygon points="{" ".join(pts)}" fill="{color}"/>'


def sky_stars(positions, r=6):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fdf1b8" opacity="0.8"/>' for x, y in positions)


def owl(cx, cy, s=1.0, sleepy=False, color="#b48a6a"):
    eye = "#fff8e7"
    out = (f'<ellipse cx="{cx}" cy="{cy}" rx="{55*s}" ry="{65*s}" fill="{color}"/>'
           f'<ellipse cx="{cx}" cy="{cy+18*s}" rx="{34*s}" ry="{38*s}" fill="#e6cfa8"/>'
           f'<path d="M{cx-50*s},{cy-45*s} l{10*s},{-35*s} l{20*s},{25*s} Z" fill="{color}"/>'
           f'<path d="M{cx+50*s},{cy-45*s} l{-10*s},{-35*s} l{-20*s},{25*s} Z" fill="{color}"/>'
           f'<circle cx="{cx-22*s}" cy="{cy-22*s}" r="{19*s}" fill="{eye}"/>'
           f'<circle cx="{cx+22*s}" cy="{cy-22*s}" r="{19*s}" fill="{eye}"/>')
    if sleepy:
        out += (f'<path d="M{cx-32*s},{cy-22*s} q{10*s},{8*s} {20*s},0" stroke="{INK}" stroke-width="{3*s}" fill="none"/>'
                f'<path d="M{cx+12*s},{cy-22*s} q{10*s},{8*s} {20*s},0" stroke="{INK}" stroke-width="{3*s}" fill="none"/>')
    else:
        out += (f'<circle cx="{cx-22*s}" cy="{cy-22*s}" r="{9*s}" fill="{INK}"/>'
                f'<circle cx="{cx+22*s}" cy="{cy-22*s}" r="{9*s}" fill="{INK}"/>'
                f'<circle cx="{cx-19*s}" cy="{cy-25*s}" r="{3*s}" fill="#fff"/><circle cx="{cx+25*s}" cy="{cy-25*s}" r="{3*s}" fill="#fff"/>')
    out += f'<path d="M{cx-7*s},{cy-6*s} l{7*s},{12*s} l{7*s},{-12*s} Z" fill="#f7a440"/>'
    return out


def rabbit(cx, cy, s=1.0, color="#f1ece6"):
    return (f'<ellipse cx="{cx-16*s}" cy="{cy-70*s}" rx="{12*s}" ry="{38*s}" fill="{color}"/>'
            f'<ellipse cx="{cx+16*s}" cy="{cy-70*s}" rx="{12*s}" ry="{38*s}" fill="{color}"/>'
            f'<ellipse cx="{cx-16*s}" cy="{cy-70*s}" rx="{5*s}" ry="{26*s}" fill="#f4b6c2"/>'
            f'<ellipse cx="{cx+16*s}" cy="{cy-70*s}" rx="{5*s}" ry="{26*s}" fill="#f4b6c2"/>'
            f'<ellipse cx="{cx}" cy="{cy+30*s}" rx="{45*s}" ry="{40*s}" fill="{color}"/>'
            f'<circle cx="{cx}" cy="{cy-15*s}" r="{35*s}" fill="{color}"/>' + face(cx, cy - 18 * s, s))


def frog(cx, cy, s=1.0):
    g = "#8cc97a"
    return (f'<ellipse cx="{cx}" cy="{cy+10*s}" rx="{60*s}" ry="{40*s}" fill="{g}"/>'
            f'<circle cx="{cx-28*s}" cy="{cy-28*s}" r="{18*s}" fill="{g}"/><circle cx="{cx+28*s}" cy="{cy-28*s}" r="{18*s}" fill="{g}"/>'
            f'<circle cx="{cx-28*s}" cy="{cy-30*s}" r="{9*s}" fill="#fff"/><circle cx="{cx+28*s}" cy="{cy-30*s}" r="{9*s}" fill="#fff"/>'
            f'<circle cx="{cx-28*s}" cy="{cy-30*s}" r="{5*s}" fill="{INK}"/><circle cx="{cx+28*s}" cy="{cy-30*s}" r="{5*s}" fill="{INK}"/>'
            f'<path d="M{cx-25*s},{cy+5*s} q{25*s},{20*s} {50*s},0" stroke="{INK}" stroke-width="{3*s}" fill="none" stroke-linecap="round"/>')


def cat(cx, cy, s=1.0, color="#f3b27a", sleepy=True):
    return (f'<ellipse cx="{cx}" cy="{cy+20*s}" rx="{70*s}" ry="{35*s}" fill="{color}"/>'
            f'<path d="M{cx+60*s},{cy+30*s} q{40*s},{-10*s} {30*s},{-50*s}" stroke="{color}" stroke-width="{14*s}" fill="none" stroke-linecap="round"/>'
            f'<circle cx="{cx-40*s}" cy="{cy}" r="{32*s}" fill="{color}"/>'
            f'<path d="M{cx-68*s},{cy-12*s} l{6*s},{-32*s} l{20*s},{18*s} Z" fill="{color}"/>'
            f'<path d="M{cx-12*s},{cy-12*s} l{-6*s},{-32*s} l{-20*s},{18*s} Z" fill="{color}"/>'
            + face(cx - 40 * s, cy, s * 0.9, sleepy))


def house(x, y, s=1.0, wall="#f6d5a8", roof="#d97b6c", light=True):
    win = "#fce08a" if light else "#6b6f8f"
    return (f'<rect x="{x-70*s}" y="{y-110*s}" width="{140*s}" height="{110*s}" fill="{wall}"/>'
            f'<path d="M{x-90*s},{y-105*s} L{x},{y-180*s} L{x+90*s},{y-105*s} Z" fill="{roof}"/>'
            f'<rect x="{x-50*s}" y="{y-85*s}" width="{36*s}" height="{36*s}" rx="{4*s}" fill="{win}"/>'
            f'<rect x="{x+14*s}" y="{y-85*s}" width="{36*s}" height="{36*s}" rx="{4*s}" fill="{win}"/>'
            f'<rect x="{x-16*s}" y="{y-50*s}" width="{32*s}" height="{50*s}" rx="{6*s}" fill="#a0755a"/>')


def fish(cx, cy, s=1.0, color="#f7a440", flip=False):
    d = -1 if flip else 1
    return (f'<path d="M{cx-d*50*s},{cy} l{-d*35*s},{-28*s} l0,{56*s} Z" fill="{color}"/>'
            f'<ellipse cx="{cx}" cy="{cy}" rx="{58*s}" ry="{38*s}" fill="{color}"/>'
            f'<path d="M{cx-d*8*s},{cy-36*s} q{d*20*s},{-22*s} {d*34*s},{-2*s}" fill="{color}"/>'
            f'<circle cx="{cx+d*28*s}" cy="{cy-8*s}" r="{9*s}" fill="#fff"/><circle cx="{cx+d*30*s}" cy="{cy-8*s}" r="{5*s}" fill="{INK}"/>'
            f'<path d="M{cx+d*32*s},{cy+12*s} q{d*8*s},{6*s} {d*14*s},{-2*s}" stroke="{INK}" stroke-width="{2.5*s}" fill="none" stroke-linecap="round"/>'
            f'<path d="M{cx-d*10*s},{cy-30*s} q{d*-14*s},{30*s} 0,{60*s}" stroke="#fff" stroke-width="{3*s}" fill="none" opacity="0.5"/>')


def bubbles(positions):
    return "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#e8f6fb" opacity="0.55" stroke="#ffffff" stroke-width="2"/>'
                   for x, y, r in positions)


def crab(cx, cy, s=1.0):
    c = "#ee7d6a"
    return (f'<ellipse cx="{cx}" cy="{cy}" rx="{55*s}" ry="{35*s}" fill="{c}"/>'
            + "".join(f'<path d="M{cx+d*40*s},{cy+10*s} l{d*30*s},{20*s}" stroke="{c}" stroke-width="{8*s}" stroke-linecap="round"/>'
                      f'<path d="M{cx+d*30*s},{cy+20*s} l{d*20*s},{25*s}" stroke="{c}" stroke-width="{8*s}" stroke-linecap="round"/>'
                      for d in (-1, 1))
            + "".join(f'<circle cx="{cx+d*70*s}" cy="{cy-30*s}" r="{18*s}" fill="{c}"/>'
                      f'<path d="M{cx+d*50*s},{cy-5*s} l{d*15*s},{-15*s}" stroke="{c}" stroke-width="{8*s}" stroke-linecap="round"/>'
                      for d in (-1, 1))
            + f'<rect x="{cx-22*s}" y="{cy-55*s}" width="{6*s}" height="{25*s}" fill="{c}"/><rect x="{cx+16*s}" y="{cy-55*s}" width="{6*s}" height="{25*s}" fill="{c}"/>'
            f'<circle cx="{cx-19*s}" cy="{cy-58*s}" r="{8*s}" fill="#fff"/><circle cx="{cx+19*s}" cy="{cy-58*s}" r="{8*s}" fill="#fff"/>'
            f'<circle cx="{cx-19*s}" cy="{cy-58*s}" r="{4*s}" fill="{INK}"/><circle cx="{cx+19*s}" cy="{cy-58*s}" r="{4*s}" fill="{INK}"/>'
            f'<path d="M{cx-12*s},{cy+5*s} q{12*s},{10*s} {24*s},0" stroke="{INK}" stroke-width="{3*s}" fill="none"/>')


def turtle(cx, cy, s=1.0):
    return (f'<ellipse cx="{cx+80*s}" cy="{cy}" rx="{28*s}" ry="{22*s}" fill="#a8d88a"/>'
            f'<circle cx="{cx+90*s}" cy="{cy-6*s}" r="{5*s}" fill="{INK}"/>'
            f'<ellipse cx="{cx-50*s}" cy="{cy+40*s}" rx="{22*s}" ry="{12*s}" fill="#a8d88a"/>'
            f'<ellipse cx="{cx+45*s}" cy="{cy+40*s}" rx="{22*s}" ry="{12*s}" fill="#a8d88a"/>'
            f'<path d="M{cx-80*s},{cy+25*s} A{80*s},{70*s} 0 0 1 {cx+70*s},{cy+25*s} Z" fill="#5e9e55"/>'
            f'<path d="M{cx-40*s},{cy+20*s} l{20*s},{-40*s} l{30*s},0 l{20*s},{40*s}" stroke="#8cc97a" stroke-width="{5*s}" fill="none"/>')


def seaweed(x, y, s=1.0, color="#5fae7e"):
    return "".join(
        f'<path d="M{x+dx*s},{y} C{x+(dx-30)*s},{y-80*s} {x+(dx+30)*s},{y-140*s} {x+dx*s},{y-h*s}" stroke="{color}" stroke-width="{14*s}" fill="none" stroke-linecap="round"/>'
        for dx, h in ((-25, 200), (0, 260), (25, 180)))


def starfish(cx, cy, s=1.0):
    return star(cx, cy, 45 * s, "#f7a8a0") + face(cx, cy + 2 * s, s * 0.8)


def shell(cx, cy, s=1.0):
    return (f'<path d="M{cx-45*s},{cy+20*s} Q{cx},{cy-70*s} {cx+45*s},{cy+20*s} Z" fill="#f6d5c8"/>'
            + "".join(f'<path d="M{cx},{cy+20*s} L{cx+dx*s},{cy-25*s}" stroke="#e2b3a4" stroke-width="{4*s}"/>' for dx in (-30, -12, 12, 30)))


def heart(cx, cy, s=1.0, color="#f28b9b"):
    return f'<path d="M{cx},{cy+30*s} C{cx-60*s},{cy-10*s} {cx-30*s},{cy-50*s} {cx},{cy-20*s} C{cx+30*s},{cy-50*s} {cx+60*s},{cy-10*s} {cx},{cy+30*s} Z" fill="{color}"/>'


def sea(w=540, h=960):
    return (sky("#8fd3e8", "#3f8fbf", w, h)
            + "".join(f'<path d="M{x},0 L{x+60},{h*0.7} L{x+100},{h*0.7} L{x+70},0 Z" fill="#ffffff" opacity="0.07"/>' for x in (40, 220, 400))
            + f'<path d="M0,{h-170} C120,{h-200} 260,{h-150} 380,{h-185} S520,{h-170} 540,{h-175} L540,{h} L0,{h} Z" fill="#f2dba6"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="4" fill="#e2c38a"/>' for x, y in ((60, h-90), (150, h-60), (300, h-100), (420, h-70), (490, h-120))))


# The font every text is drawn in: fonts-dejavu-core, which the install script installs, so the
# picture does not depend on which fonts a machine happens to have.
FONT = "DejaVu Sans"


def text(x, y, size, color, content):
    return f'<text x="{x}" y="{y}" font-family="{FONT}" font-size="{size}" fill="{color}">{content}</text>'


def svg(w, h, body, shown=None):
    """A picture drawn on a w x h canvas, shown at `shown` (w, h) on the 540 x 960 layout."""
    sw, sh = shown or (w, h)
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{sw}" height="{sh}" viewBox="0 0 {w} {h}">{body}</svg>\n'
