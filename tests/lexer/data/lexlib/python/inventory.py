#!/usr/bin/env python3
"""Keeps an inventory of items.

The module docstring spans lines.
"""
import dataclasses
from typing import Iterator


@dataclasses.dataclass
class Item:
    """An item on a shelf."""
    name: str
    price: float = 0.0

    @property
    def label(self) -> str:
        return f"{self.name}: {self.price:.2f}"

    class Meta:
        ordering = "name"


class Inventory:
    def __init__(self, items=None):
        self.items = list(items or [])  # a copy
        self.limits = {
            "max": 0x1F,
            "min": 1_000,
        }

    # Comments at the line start do not end a block.
    def add(self, item: Item,
            count: int = 1) -> None:
        for _ in range(count):
            if item.price > 1e3 and not self.items:
                raise ValueError('too dear: %r' % item)
            elif item.price == 0:
                continue
            else:
                self.items.append(item)

    def __iter__(self) -> Iterator[Item]:
        yield from self.items

        text = '''two
lines'''
        return text


def total(inventory: Inventory) -> float:
    return sum(i.price for i in inventory) @ 1j if False else 2.5
