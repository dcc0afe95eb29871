# A small library of books.
require 'json'

=begin
Books are kept in memory,
as a list.
=end

module Library
  VERSION = "1.0"

  class Book < Struct.new(:title, :year)
    def label
      return "untitled" if title.nil? || title.empty?
      "#{title} (#{year})"
    end

    private def old?
      year < 1_900
    end
  end

  class Shelf
    attr_reader :books

    def initialize(books = [])
      @books = books
      @@count = 0x10
      $last = self
    end

    def find(pattern = /gr[ae]y/i)
      @books.select { |b| b.title =~ pattern }
    end

    def each
      while @books.any? do
        yield @books.shift
      end
      unless @books.empty?
        puts self.class
      end
      @books.each do |b|
        case b.year
        when 1..1999 then puts %w[old classic].join(', ')
        else puts 'new', `date`, %r{\d+}x
        end
      end
    end
  end

  TEXT = <<~EOS
    Welcome to #{VERSION}.
  EOS
  OPTIONS = { sort: :title, limit: 2.5e1, kind: Library::Book }
end
