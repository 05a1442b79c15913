"""Plays dressing up and the salon in the real game, headless: a garment pulled off a rack and dropped
on the tailor dresses her (her rig shows its pieces) and the one it replaces goes back on a rack; a
mannequin shows one figure in one style; the fitting room seats her behind its curtain, which a tap
closes and opens again, and nobody comes out while it is shut; each salon tool held at the stylist's
face changes her haircut, hair colour or skin, and the beard tool leaves her as she is; the father,
pulled up out of the dock and seated in a salon chair, goes from full beard to moustache to shaven
and back while the shaver stays at his face, always in his hair colour, and the brush sweeps over
his head without changing his look. On the dock a character wears a flat picture of its hat from the
hat pool, and the hat itself hides until the character is pulled up again."""
from characters_test import carry, follow, leave, path_of, visit
from dock_test import BUTTON, carry_him_onto_the_dock, father, open_with_the_handle, pull_him_up, scroll_to_his_button
from sunny_driver import Game, binary_from_argv

BOUTIQUE = "Indoor/Boutique/Furnishing"
SALON = "Indoor/HairSalon/Furnishing/Tools"


def shown(game, group):
    """The numbers of the active children of a group."""
    children = game.inspect_path(group)["children"]
    return [i for i, child in enumerate(children) if game.ok("inspect", id=child)["active"]]


def pieces_on(game, character):
    """The outfit pieces on a character's rig, as "Outfit/slot"."""
    found = []
    for slot in ("bodyUp", "pelvis", "sleeveLeft", "legUpLeft", "legDownLeft"):
        for o in game.find(name=slot):
            if o["path"].startswith(character + "/View/"):
                found.append(o["path"])
    return found


def outfit_of(game, character, slot):
    """Which pool outfit the piece in that slot came from: the piece's picture names its sprite."""
    for path in pieces_on(game, character):
        if path.endswith("/" + slot):
            picture = game.inspect_path(path + "/Picture")
            return next(c for c in picture["components"] if c["type"] == "SpriteRenderer")["fields"]["sprite"]
    return None


def check_dressing(game):
    tailor = path_of(game, "Tailor")
    head = f"{tailor}/HeadReceiver"
    rack = f"{BOUTIQUE}/RackTops"
    # The rack gives the garment hung last: the red dress.
    carry(game, "RedDress", head, press_on=f"{rack}/TouchArea")
    assert outfit_of(game, tailor, "bodyUp") == "clothes/adult_poppy_shirt", pieces_on(game, tailor)
    assert outfit_of(game, tailor, "pelvis") == "clothes/adult_poppy_pelvis"
    assert not game.inspect_path(f"{tailor}/View/Character_Default_Shorts")["active"]
    dress = game.find(name="RedDress")[0]["path"]
    assert dress == f"{tailor}/RedDress", dress

    # Then the striped tee: the dress goes back on a rack and her own skirt shows again.
    carry(game, "StripedTee", head, press_on=f"{rack}/TouchArea")
    assert outfit_of(game, tailor, "bodyUp") == "clothes/adult_stripes_shirt", pieces_on(game, tailor)
    assert outfit_of(game, tailor, "pelvis") is None
    assert game.inspect_path(f"{tailor}/View/Character_Default_Shorts")["active"]
    dress = game.find(name="RedDress")[0]["path"]
    assert dress.startswith(f"{BOUTIQUE}/Rack") and dress.endswith("/Clothes/RedDress"), dress
    game.ok("step", seconds=0.5)
    assert game.inspect_path(dress)["active"]


def check_mannequin(game):
    figures = [f"{BOUTIQUE}/Mannequin/Suit", f"{BOUTIQUE}/Mannequin/Dress"]
    standing = [f for f in figures if game.inspect_path(f)["active"]]
    assert len(standing) == 1, standing
    groups = ["Top", "Bottom", "SleeveL", "SleeveR"] + (["LegUpL", "LegDwR"] if standing[0].endswith("Suit") else [])
    styles = {g: shown(game, f"{standing[0]}/{g}") for g in groups}
    first = styles["Top"]
    assert len(first) == 1 and all(s == first for s in styles.values()), styles


def check_fitting_room(game):
    booth = f"{BOUTIQUE}/FittingRoom"
    tailor = path_of(game, "Tailor")
    game.ok("step", seconds=3)  # she finishes showing off her new clothes
    carry(game, tailor, f"{booth}/TouchDetector")
    tailor = path_of(game, "Tailor")
    assert tailor == f"{booth}/Anchor/Tailor", tailor
    open_x = game.position(f"{booth}/TapDetector")[0]
    game.tap_object(f"{booth}/TapDetector")
    game.ok("step", seconds=0.6)
    assert game.position(f"{booth}/TapDetector")[0] < open_x - 1, "the curtain did not close"
    assert not game.component(booth, "BoxCollider")["enabled"]
    # Shut: a pull where she stands brings nobody out.
    x, y = game.screen(f"{booth}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for i in range(15):
        game.ok("move", x=x - 25 * i, y=y + 5 * i)
        game.ok("step", frames=1)
    game.ok("release", x=x - 350, y=y + 70)
    game.ok("step", seconds=1)
    assert path_of(game, "Tailor") == f"{booth}/Anchor/Tailor"
    game.tap_object(f"{booth}/TapDetector")
    game.ok("step", seconds=0.6)
    assert abs(game.position(f"{booth}/TapDetector")[0] - open_x) < 0.01
    assert game.component(booth, "BoxCollider")["enabled"]


def hold_at(game, tool, target, seconds, watch=None):
    """Carries the tool to the target and keeps it there for that long, then lets it go; watch, when
    given, is called after every frame the tool is held."""
    x, y = game.screen(f"{tool}/TouchDetector")
    width, height = game.state()["screen"]
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for frame in range(round((1.0 + seconds) * 60)):
        goal, seen = game.screen(target), game.screen(tool)
        # A carried tool stays in its box below a seated head: the finger still stays on the screen.
        x = min(max(x + (goal[0] - seen[0]) * 0.3, 0), width - 1)
        y = min(max(y + (goal[1] - seen[1]) * 0.3, 0), height - 1)
        game.ok("move", x=x, y=y)
        game.ok("step", frames=1)
        if watch:
            watch()
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1.2)


def hat_on_the_dock(game, hat):
    """Carries the father from the boutique's floor onto the open dock; the picture he wears there."""
    carry_him_onto_the_dock(game)
    worn = f"{BUTTON}/View/Father/View/Pivot_Body/Pivot_Head/Hat/{hat}"
    assert not game.inspect_path(f"{worn}/View")["active"], "the hat itself shows on the dock"
    pictures = [o["path"] for o in game.find(component="ButtonHat", active=True)]
    return pictures


def pull_him_onto_the_floor(game):
    scroll_to_his_button(game)
    x, y = pull_him_up(game)
    width, height = game.state()["screen"]
    for step in range(1, 21):
        game.ok("move", x=x + (width * 0.3 - x) * step / 20, y=y + 140 + (height * 0.3 - y - 140) * step / 20)
        game.ok("step", frames=1)
    game.ok("release", x=width * 0.3, y=height * 0.3)
    game.ok("step", seconds=1.5)
    assert father(game) == "Indoor/Boutique/Father", father(game)


def check_hat_pictures_on_the_dock(game):
    open_with_the_handle(game)
    pull_him_onto_the_floor(game)
    carry(game, "Indoor/Boutique/TopHat", f"{father(game)}/HeadReceiver")
    hat = "Indoor/Boutique/Father/View/Pivot_Body/Pivot_Head/Hat/TopHat"
    assert game.find(name="TopHat")[0]["path"] == hat, game.find(name="TopHat")

    pictures = hat_on_the_dock(game, "TopHat")
    assert pictures == [f"{BUTTON}/View/Father/View/Pivot_Body/Pivot_Head/Hat/TopHatPicture"], pictures
    # Pulled up again he wears the hat itself, and the picture goes back to the pool, out of sight.
    pull_him_onto_the_floor(game)
    assert game.inspect_path(f"{hat}/View")["active"]
    assert not game.find(component="ButtonHat", active=True)
    assert game.find(name="TopHatPicture")[0]["path"] == "Game/ButtonHats/TopHatPicture"

    # The sun hat throws the top hat off; on the dock he wears the sun hat's picture.
    carry(game, "Indoor/Boutique/SunHat", f"{father(game)}/HeadReceiver")
    pictures = hat_on_the_dock(game, "SunHat")
    assert [p.rsplit("/", 1)[-1] for p in pictures] == ["SunHatPicture"], pictures
    assert game.inspect_path(game.find(name="TopHat")[0]["path"] + "/View")["active"]


def check_salon(game):
    stylist = path_of(game, "Stylist")
    head = f"{stylist}/View/Pivot_Body/Pivot_Head"
    looks = {"Scissors": f"{head}/AdultHairs", "HairDryer": f"{head}/AdultHairs", "Spray": f"{head}/Character_Heads",
             "Shaver": f"{head}/Beards"}
    for tool, group in looks.items():
        before = shown(game, group)
        game.drain("sounds")
        hold_at(game, f"{SALON}/{tool}", f"{stylist}/HeadReceiver", 1.3)
        after = shown(game, group)
        if tool == "Shaver":
            assert after == before, (tool, before, after)
        else:
            assert after != before and len(after) == 1, (tool, before, after)
        # Home on its shelf again.
        assert path_of_tool(game, tool) == f"{SALON}/{tool}"


def bring_the_father_to_a_chair(game):
    """Pulls him up out of the open dock and drops him on the chair away from the tool shelf."""
    open_with_the_handle(game)
    scroll_to_his_button(game)
    x, y = pull_him_up(game)
    assert father(game) == "Indoor/HairSalon/Father", father(game)
    x, y = follow(game, father(game), "Indoor/HairSalon/ChairRight/Seat", x, y + 140, 60)
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1.5)
    seated = father(game)
    assert seated == "Indoor/HairSalon/ChairRight/Seat/Anchor/Father", seated
    return seated


def look_of(game, character):
    head = f"{character}/View/Pivot_Body/Pivot_Head"
    return {g: shown(game, f"{head}/{g}") for g in ("Beards", "AdultHairs", "Character_Heads")}


def check_shaver_on_the_father(game):
    dad = bring_the_father_to_a_chair(game)
    start = look_of(game, dad)
    colours = 5  # a grown-up's hair, and so his beard, comes in five colours
    hair_colour = start["AdultHairs"][0] % colours
    # Two beard styles (full, moustache) and then none; each one in his own hair colour.
    cycle = [[hair_colour], [colours + hair_colour], []]
    assert start["Beards"] in cycle, start
    seen, frames, changed_at, styled_from = [start["Beards"]], [0], [], []

    def note():
        frames[0] += 1
        now = look_of(game, dad)
        assert now["AdultHairs"] == start["AdultHairs"] and now["Character_Heads"] == start["Character_Heads"], now
        if now["Beards"] != seen[-1]:
            seen.append(now["Beards"])
            changed_at.append(frames[0])
            styled_from.append(game.screen(path_of_tool(game, "Shaver")))

    game.drain("sounds")
    # Once a second while it stays at his face: long enough to come round to where he started.
    hold_at(game, f"{SALON}/Shaver", f"{dad}/HeadReceiver", 3.4, watch=note)
    first = cycle.index(start["Beards"])
    assert len(seen) >= 4 and seen == [cycle[(first + i) % 3] for i in range(len(seen))], seen
    gaps = [b - a for a, b in zip(changed_at, changed_at[1:])]
    assert all(abs(gap - 60) <= 1 for gap in gaps), changed_at
    # The drop after the hover changes nothing more, and the shaver goes home.
    assert look_of(game, dad)["Beards"] == seen[-1]
    assert "OnSuccess" in game.sound_clips()
    assert path_of_tool(game, "Shaver") == f"{SALON}/Shaver"
    assert father(game) == dad
    return styled_from


def check_brush_on_the_father(game, styled_from):
    """styled_from: screen points where the shaver was seen working on his face."""
    dad = father(game)
    before = look_of(game, dad)
    brush = f"{SALON}/Brush"
    reached = []

    def note():
        x, y = game.screen(path_of_tool(game, "Brush"))
        reached.append(any(abs(x - sx) < 40 and abs(y - sy) < 40 for sx, sy in styled_from))

    game.drain("sounds")
    hold_at(game, brush, f"{dad}/HeadReceiver", 2.5, watch=note)
    # It was really over his head, sweeping, for more than the second a styling tool needs.
    assert sum(reached) > 90, sum(reached)
    assert "hairBrush" in game.sound_clips()
    assert look_of(game, dad) == before, (before, look_of(game, dad))
    assert path_of_tool(game, "Brush") == brush


def path_of_tool(game, tool):
    return game.find(name=tool, component="Interactable")[0]["path"]


def main():
    with Game(binary_from_argv(), "--headless") as game:
        game.start_playing()
        visit(game, "Boutique", 2)
        check_mannequin(game)
        check_dressing(game)
        check_fitting_room(game)
        check_hat_pictures_on_the_dock(game)
        leave(game, "Boutique")
        visit(game, "HairSalon", 6)
        check_salon(game)
        check_brush_on_the_father(game, check_shaver_on_the_father(game))
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert not errors, errors
    print("dressing: ok")


if __name__ == "__main__":
    main()
