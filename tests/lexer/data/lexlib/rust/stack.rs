//! A small stack.

/// A stack of items.
#[derive(Debug, Default)]
pub struct Stack<T> {
    items: Vec<T>,
}

/* Block comments /* nest */
   over lines. */
impl<T: Clone> Stack<T> {
    /** Makes an empty stack. */
    pub fn new() -> Self {
        Stack { items: Vec::new() }
    }

    // Pushes one item.
    pub fn push(&mut self, item: T) -> &mut Self {
        self.items.push(item);
        self
    }

    pub fn peek<'a>(&'a self) -> Option<&'a T> {
        self.items.last()
    }
}

fn main() {
    let mut s: Stack<u32> = Stack::new();
    s.push(0x1F_u32).push(1_000);
    let c = 'x';
    let esc = '\u{1F600}';
    let raw = r#"raw "quoted" text"#;
    let bytes = b"bytes\n";
    'outer: for i in 0..=3 {
        if i as f64 > 2.5e0 { break 'outer; }
    }
    println!("{:?} {} {} {} {:?}", s.peek(), c, esc, raw, bytes);
}

mod tests {
}

impl Display for Stack {
}
