"""Walks the whole street, outside and in, and hands each of the sixteen views to a callback once play
has settled there. Used by the screenshot sheets and by the tests that look at every view."""
from sunny_driver import at_depth, changing_location, in_room

PLACES = ["Supermarket", "Restaurant", "Boutique", "Cafe", "KidsStore", "ToyStore", "HairSalon", "Park"]


def arrive(game, button, moved):
    game.travel(button, moved, arrive_within=3)
    game.ok("step", seconds=0.6)  # the depth buttons and the facade settle


def tour(game, visit):
    """From wherever play stands: to the first place, then for each place its frontage and its inside;
    visit(room, depth) is called at each. Ends outdoors at the last place."""
    while game.state()["actualRoom"] > 0:
        arrive(game, "HUD/LeftArrow", changing_location)
    if game.state()["actualDepth"] == 1:
        arrive(game, f"Indoor/{PLACES[0]}/DepthButton", at_depth(0))
    for room, place in enumerate(PLACES):
        visit(room, 0)
        arrive(game, f"Outdoor/{place}/DepthButton", at_depth(1))
        visit(room, 1)
        arrive(game, f"Indoor/{place}/DepthButton", at_depth(0))
        if room + 1 < len(PLACES):
            arrive(game, "HUD/RightArrow", in_room(room + 1))
