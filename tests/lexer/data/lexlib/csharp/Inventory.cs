/// <summary>
/// An inventory of items.
/// </summary>
using System;
using System.Collections.Generic;

#nullable enable
namespace Demo
{
    #region Items
    /** An item on a shelf. */
    public record Item(string Name, decimal Price);
    #endregion

    /* Keeps the items
       and their counts. */
    public sealed class Inventory
    {
        private readonly Dictionary<string, int> counts = new();
        public int this[string name] => counts.TryGetValue(name, out var n) ? n : 0;

        // Adds one item.
        public void Add(Item item, int count = 1)
        {
            var @class = 'c';
            string path = @"C:\items\""shelf""";
            string note = $"{item.Name} costs {item.Price:0.00}\n";
            string raw = """
                raw "text"
                """;
#if DEBUG
            Console.WriteLine(note + path + raw + @class);
#elif TRACE
            Console.Error.WriteLine(note);
#else
            counts[item.Name] = counts.GetValueOrDefault(item.Name) + count * 0x10 + 1_000L + 2.5e-3;
#endif
        }
    }
}

namespace Demo.Shelves
{
    class Shelf : IShelf
    {
        void Sort()
        {
            if (Count > 1)
            {
            }
        }
    }
}
