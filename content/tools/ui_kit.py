"""Small builders for interface content: elements, panels, labels, buttons, sliders and
filled bars in the game's one colour scheme. Used by make_ui.py and make_gameplay_scene.py."""

# The colour scheme: deep navy panels with a light rim (so they read over a bright sky and a
# night sky alike), white type, amber for what to press next, green and red for results.
NAVY = "#101b2ce8"
NAVY_SOLID = "#0d1626"
NAVY_LIGHT = "#1d2d46f0"
RIM = "#9fc3ff55"
WHITE = "#ffffff"
MUTED = "#a9b9cf"
AMBER = "#f5b83d"
AMBER_DARK = "#c98c1c"
INK = "#111826"
GREEN = "#45c97e"
RED = "#e5484d"
SHADE = "#00000088"


def rt(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 40), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor_min),
            "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
            "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}


def fill_parent(inset=0):
    return rt((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def obj(name, rect, comps=(), children=(), active=True):
    o = {"name": name, "components": [rect] + list(comps)}
    if children:
        o["children"] = list(children)
    if not active:
        o["active"] = False
    return o


SLICED = ("rounded", "roundedOutline", "pill", "pillOutline", "frame")


def image(color, sprite=None, raycast=False, **extra):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        # Frames keep their corners at any size.
        if sprite in SLICED:
            c["imageType"] = "Sliced"
    c.update(extra)
    return c


def label(name, rect, key=None, text=None, size=24, color=WHITE, align="MiddleCenter", bold=False,
          fit=None, wrap=True, truncate=False, active=True, comps=()):
    c = {"type": "Text", "fontSize": size, "color": color, "alignment": align, "bold": bold,
         "raycastTarget": False}
    if key:
        c["key"] = key
    if text is not None:
        c["text"] = text
    if not wrap:
        c["horizontalOverflow"] = "Overflow"
    if truncate:
        c["verticalOverflow"] = "Truncate"
    if fit:
        c["resizeTextForBestFit"] = True
        c["resizeTextMinSize"] = fit
    return obj(name, rect, [c] + list(comps), active=active)


def panel(name, rect, color=NAVY, children=(), rim=True, raycast=False, sprite="rounded", active=True, comps=()):
    kids = list(children)
    if rim:
        outline = "pillOutline" if sprite == "pill" else "roundedOutline"
        kids.insert(0, obj("Rim", fill_parent(), [image(RIM, outline)]))
    return obj(name, rect, [image(color, sprite, raycast)] + list(comps), kids, active)


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = str(argument)
    return c


STYLES = {
    # fill, label colour, rim
    "primary": (AMBER, INK, None),
    "secondary": (NAVY_LIGHT, WHITE, RIM),
    "danger": ("#8e2b2ef0", WHITE, "#ffb0b055"),
    "ghost": ("#00000000", WHITE, None),
}


def button(name, rect, key=None, text=None, style="primary", on_click=(), size=28, icon=None, icon_size=34,
           active=True, children=(), bold=True, fit=16, right=0):
    """A button with its label (and an icon on the left); `right` keeps canvas units free on the
    right for a child of its own (a price, an amount)."""
    fill, ink, rim = STYLES[style]
    kids = []
    if rim:
        kids.append(obj("Rim", fill_parent(), [image(rim, "roundedOutline")]))
    pad = 18
    if icon:
        kids.append(obj("Icon", rt((0, 0.5), (0, 0.5), (pad + icon_size / 2, 0), (icon_size, icon_size)),
                        [image(ink, icon)]))
    if key or text is not None:
        left = pad + icon_size + 8 if icon else pad
        rpad = pad + right
        kids.append(label("Label", rt((0, 0), (1, 1), ((left - rpad) / 2, 0), (-(left + rpad), -8)), key=key,
                          text=text, size=size, color=ink, bold=bold, fit=fit))
    kids += list(children)
    b = {"type": "Button", "onClick": list(on_click),
         "colors": {"normalColor": "#ffffff", "highlightedColor": "#f2f2f2", "pressedColor": "#c8c8c8",
                    "disabledColor": "#80808080"}}
    return obj(name, rect, [image(fill, "rounded", True), b], kids, active)


def icon_button(name, rect, icon, style="secondary", on_click=(), icon_size=30, active=True):
    fill, ink, rim = STYLES[style]
    kids = []
    if rim:
        kids.append(obj("Rim", fill_parent(), [image(rim, "roundedOutline")]))
    kids.append(obj("Icon", rt((0.5, 0.5), (0.5, 0.5), (0, 0), (icon_size, icon_size)), [image(ink, icon)]))
    return obj(name, rect, [image(fill, "rounded", True), {"type": "Button", "onClick": list(on_click)}], kids, active)


def filled_bar(name, rect, color=AMBER, back="#00000066", method="Horizontal", origin=0, amount=0.0, active=True):
    """A bar that fills by its image's fill amount; the filled part is ./Fill."""
    return obj(name, rect, [image(back, "pill")], [
        obj("Fill", fill_parent(3), [image(color, None, imageType="Filled", fillMethod=method, fillOrigin=origin,
                                           fillAmount=amount)])], active)


def slider(name, rect, value=0.5, on_change=(), color=AMBER):
    """A horizontal slider with a fill and a round handle."""
    return obj(name, rect, [image("#00000000", None, True),
                            {"type": "Slider", "fillRect": "./FillArea/Fill", "handleRect": "./HandleArea/Handle",
                             "direction": "LeftToRight", "value": value, "onValueChanged": list(on_change)}], [
        obj("Track", rt((0, 0.5), (1, 0.5), (0, 0), (0, 12)), [image("#ffffff30", "pill")]),
        obj("FillArea", rt((0, 0.5), (1, 0.5), (0, 0), (0, 12)), [], [
            obj("Fill", rt((0, 0), (0, 1), (0, 0), (0, 0)), [image(color, "pill")])]),
        obj("HandleArea", rt((0, 0), (1, 1), (0, 0), (-28, 0)), [], [
            obj("Handle", rt((0, 0.5), (0, 1), (0, 0), (28, 0)), [image(WHITE, "circle")])]),
    ])


def toggle(name, rect, is_on=False, on_change=()):
    """An on/off box with a check mark (./Check) shown while on."""
    return obj(name, rect, [image(NAVY_LIGHT, "rounded", True),
                            {"type": "Toggle", "isOn": is_on, "graphic": "./Check",
                             "onValueChanged": list(on_change)}], [
        obj("Rim", fill_parent(), [image(RIM, "roundedOutline")]),
        obj("Check", fill_parent(6), [image(AMBER, "check")]),
    ])


def canvas(sorting=0, match=0.5):
    return {"type": "Canvas", "scaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
            "matchWidthOrHeight": match, "sortingOrder": sorting}


def template(root):
    return {"object": root}


# Editing a generated document in place, by the children's names.
def child(o, name):
    for c in o.get('children', []):
        if c['name'] == name:
            return c
    return None


def put(parent, node, before=None):
    """Replaces the child of the same name, or inserts the node before `before` (else last)."""
    kids = parent.setdefault('children', [])
    for i, c in enumerate(kids):
        if c['name'] == node['name']:
            kids[i] = node
            return
    at = len(kids)
    if before:
        for i, c in enumerate(kids):
            if c['name'] == before:
                at = i
    kids.insert(at, node)
