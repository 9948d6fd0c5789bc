"""Generators of the game's pictures; tools/make_art.py runs them."""
