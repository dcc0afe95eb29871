#!/usr/bin/env -S deno run
/**
 * A typed queue.
 */
import type { Clock } from "./clock";

/* Items wait here
   until taken. */
export interface Entry<T> {
  readonly value: T;
  at: number;
}

@sealed
export class Queue<T> implements Iterable<T> {
  private items: Entry<T>[] = [];
  #taken = 0;

  constructor(private readonly clock: Clock, public limit = 0b1000) {}

  // Adds a value unless the queue is full.
  push(value: T): boolean {
    if (this.limit > 0 && this.items.length >= this.limit) return false;
    this.items.push({ value, at: this.clock.now() });
    return true;
  }

  take(): T | undefined {
    const pattern = /^\d+$/;
    const first = this.items.shift();
    return first?.value ?? (pattern.test('0') ? undefined : undefined);
  }

  *[Symbol.iterator](): Iterator<T> {
    for (const e of this.items) yield e.value;
  }
}

export type Key = keyof Entry<unknown> | `key-${string}`;
declare function sealed(target: Function): void;

interface Sized {
}
class Stack extends Queue {
  size(): number {
    return 0;
  }
}
