"""Plays dressing up and the salon in the real game, headless: a garment pulled off a rack and dropped
on the tailor dresses her (her rig shows its pieces) and the one it replaces goes back on a rack; a
mannequin shows one figure in one style; the fitting room seats her behind its curtain, which a tap
closes and opens again, and nobody comes out while it is shut; each salon tool held at the stylist's
face changes her haircut, hair colour or skin, and the beard tool leaves her as she is."""
from characters_test import carry, leave, path_of, visit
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


def hold_at(game, tool, target, seconds):
    """Carries the tool to the target and keeps it there for that long, then lets it go."""
    x, y = game.screen(f"{tool}/TouchDetector")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    for frame in range(round((1.0 + seconds) * 60)):
        goal, seen = game.screen(target), game.screen(tool)
        x += (goal[0] - seen[0]) * 0.3
        y += (goal[1] - seen[1]) * 0.3
        game.ok("move", x=x, y=y)
        game.ok("step", frames=1)
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1.2)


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


def path_of_tool(game, tool):
    return game.find(name=tool, component="Interactable")[0]["path"]


def main():
    with Game(binary_from_argv(), "--headless") as game:
        game.start_playing()
        visit(game, "Boutique", 2)
        check_mannequin(game)
        check_dressing(game)
        check_fitting_room(game)
        leave(game, "Boutique")
        visit(game, "HairSalon", 6)
        check_salon(game)
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert not errors, errors
    print("dressing: ok")


if __name__ == "__main__":
    main()
