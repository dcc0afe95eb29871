#!/usr/bin/env node
/**
 * A shopping cart.
 */
'use strict';

import { format } from './format.js';

/* Prices are kept in cents,
   as integers. */
const TAX = 0.2, LIMIT = 0x10_000, BIG = 123n;

export class Cart {
  #items = [];

  add(name, cents = 100) {
    // names are trimmed
    this.#items.push({ name: name.replace(/^\s+|\s+$/g, ''), cents });
    return this;
  }

  total() {
    const sum = this.#items.reduce((a, i) => a + i.cents, 0) / 100;
    return sum * (1 + TAX) >= LIMIT ? null : sum;
  }

  describe() {
    return `Cart with ${this.#items.length} items:
${this.#items.map(i => i.name).join(", ")}`;
  }
}

export default async function load(url) {
  const re = /[a-z]+\/[0-9]/i;
  if (typeof url !== "string" || !re.test(url)) throw new Error("bad url: " + url);
  return await fetch(url).then(r => r.json()) ?? undefined;
}

class Basket extends Cart {
}
