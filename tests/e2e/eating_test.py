"""Plays the real game headless: the grocer is fed a fruit from a crate (she opens her mouth with her
yummy, eats it in bites with the chewing sound, and the fruit is back in its crate); the barista eats a
doughnut from the café's cake table, which grows back on the table; a glass filled from the jug is held
at her face and drunk until it is empty, with the drinking sound; the daughter eats the park's ice cream
to hold, which grows back where it was. Every food in the crates, the café and
the park has its two bitten pictures."""
import sys

from characters_test import follow, hold_at, path_of, visit
from sunny_driver import Game, binary_from_argv, near


def sprite_of(game, path):
    view = game.inspect_path(f"{path}/View")
    return next(c for c in view["components"] if c["type"] == "SpriteRenderer")["fields"]["sprite"]


def dragged_fruit(game):
    """The one fruit of the supermarket out of its crate."""
    out = [f["path"] for f in game.find(component="InteractableEdible")
           if f["path"].startswith("Indoor/Supermarket/") and "/Members/" not in f["path"]]
    assert len(out) == 1, out
    return out[0]


def check_the_foods_have_their_bites(game, place):
    """Inside a place, once its foods have started: each has found its two bitten pictures.""" 
    foods = [f for f in game.find(component="InteractableEdible") if f["path"].startswith(f"Indoor/{place}/")]
    assert foods, place
    for food in foods:
        bites = game.fields(food["path"], "InteractableEdible")["biteSprites"]
        assert len(bites) == 2, (food["path"], bites)


def eat(game, food, eater, x, y):
    """Lets the food go at the eater's face; the sounds, the pictures it showed and whether it was
    busy each frame until it is back."""
    game.drain("sounds")
    game.ok("release", x=x, y=y)
    pictures = []
    for _ in range(40):
        game.ok("step", frames=1)
        if game.find(name=food.rsplit("/", 1)[-1]):
            picture = sprite_of(game, game.find(name=food.rsplit("/", 1)[-1])[0]["path"])
            if not pictures or pictures[-1] != picture:
                pictures.append(picture)
    return game.sound_clips(), pictures


def feed_the_grocer(game):
    grocer = path_of(game, "Grocer")
    crate = game.find(name="CrateFruit")[0]["path"]
    x, y = game.touch_point(f"{crate}/TouchArea")
    game.ok("press", x=x, y=y)
    game.ok("step", frames=1)
    game.ok("move", x=x, y=y + 40)
    game.ok("step", frames=2)
    fruit = dragged_fruit(game)
    whole = sprite_of(game, fruit)
    game.drain("sounds")
    x, y = follow(game, fruit, f"{grocer}/HeadReceiver", x, y + 40, 60)
    assert "MotherOpenMouth" in game.sound_clips()
    assert game.inspect_path(f"{grocer}/View/Pivot_Body/Pivot_Head/Mouth")["active"]
    clips, pictures = eat(game, fruit, grocer, x, y)
    assert "CharacterEating" in clips, clips
    name = whole.rsplit("/", 1)[-1]
    assert pictures[:3] == [whole, f"food/{name}_bite1", f"food/{name}_bite2"], pictures
    game.ok("step", seconds=1)
    fruit = game.find(name=fruit.rsplit("/", 1)[-1])[0]["path"]
    assert fruit.startswith(f"{crate}/Members/"), fruit
    assert sprite_of(game, fruit) == whole


def feed_the_barista(game):
    barista = path_of(game, "Barista")
    donut = game.find(name="Donut")[0]["path"]
    home = game.position(donut)
    x, y = hold_at(game, donut, f"{barista}/HeadReceiver")
    clips, pictures = eat(game, donut, barista, x, y)
    assert "CharacterEating" in clips, clips
    assert pictures[:3] == ["food/donut", "food/donut_bite1", "food/donut_bite2"], pictures
    game.ok("step", seconds=2)
    assert near(game.position(donut), home, 0.1), (game.position(donut), home)
    assert not game.fields(donut, "Interactable")["isBusy"]


def feed_the_daughter_an_ice_cream(game):
    """The ice cream to hold is also eaten when given to a face, and grows back where it was."""
    daughter = path_of(game, "Daughter")
    ice_cream = game.find(name="IceCream")[0]["path"]
    home = game.position(ice_cream)
    x, y = hold_at(game, ice_cream, f"{daughter}/HeadReceiver")
    assert "DaughterOpenMouth" in game.sound_clips()
    clips, pictures = eat(game, ice_cream, daughter, x, y)
    assert "CharacterEating" in clips, clips
    assert pictures[:3] == ["wearables/hold_ice_cream", "food/hold_ice_cream_bite1",
                            "food/hold_ice_cream_bite2"], pictures
    game.ok("step", seconds=2)
    ice_cream = game.find(name="IceCream")[0]["path"]
    assert near(game.position(ice_cream), home, 0.1), (game.position(ice_cream), home)


def give_the_barista_a_drink(game):
    barista = path_of(game, "Barista")
    glasses = [game.find(name=f"Cup{i}")[0]["path"] for i in range(4)]
    # Fill a glass from the jug, carried over the pouring spots; the first it passes over is filled.
    x, y = hold_at(game, game.find(name="Jug")[0]["path"], f"{glasses[0]}/PouringSpot", frames=45)
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1.5)
    full = [g for g in glasses if game.fields(g, "InteractableDrinkable")["drinkAmount"] == 100]
    assert len(full) == 1, full
    glass = full[0]
    game.drain("sounds")
    x, y = hold_at(game, glass, f"{barista}/HeadReceiver", frames=30)
    amount = game.fields(glass, "InteractableDrinkable")["drinkAmount"]
    assert amount < 100, amount
    assert "CharacterDrinking" in game.sound_clips()
    # Kept at her face until it is empty.
    x, y = follow(game, glass, f"{barista}/HeadReceiver", x, y, 90)
    assert game.fields(glass, "InteractableDrinkable")["drinkAmount"] == 10
    assert not game.inspect_path(f"{glass}/View/Content")["active"]
    game.ok("release", x=x, y=y)
    game.ok("step", seconds=1)


def main():
    with Game(binary_from_argv(), "--headless", "--seed", "5") as game:
        game.start_playing()
        visit(game, "Cafe", 3)
        check_the_foods_have_their_bites(game, "Cafe")
        feed_the_barista(game)
        give_the_barista_a_drink(game)
        game.travel("Indoor/Cafe/DepthButton", lambda s: s["actualDepth"] == 0, arrive_within=4)
        visit(game, "Supermarket", 0)
        check_the_foods_have_their_bites(game, "Supermarket")
        feed_the_grocer(game)
        game.travel("Indoor/Supermarket/DepthButton", lambda s: s["actualDepth"] == 0, arrive_within=4)
        visit(game, "Park", 7)
        check_the_foods_have_their_bites(game, "Park")
        feed_the_daughter_an_ice_cream(game)
        errors = [line for line in game.drain("log") if line["level"] == "error"]
        assert not errors, errors
    print("eating: ok")


if __name__ == "__main__":
    main()
