/* The font modules of the page's FreeType: the game draws one TrueType font, hinted by its own
 * instructions, into grey (and, for SDL_ttf's solid text, one-bit) pictures. The other formats, the
 * auto-hinter, glyph names and compressed fonts would be a tenth of the page's module, for nothing. */
FT_USE_MODULE(FT_Driver_ClassRec, tt_driver_class)
FT_USE_MODULE(FT_Module_Class, sfnt_module_class)
FT_USE_MODULE(FT_Renderer_Class, ft_smooth_renderer_class)
FT_USE_MODULE(FT_Renderer_Class, ft_raster1_renderer_class)
